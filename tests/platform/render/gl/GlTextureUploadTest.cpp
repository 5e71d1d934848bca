#include <gtest/gtest.h>

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "render/gl/GlFixture.h"

namespace lf {
namespace {

using testing::GlFixture;

void Fill(Texture& texture, Color color) {
    for (int y = 0; y < texture.height(); ++y) {
        for (int x = 0; x < texture.width(); ++x) texture.SetPixel(x, y, color);
    }
    texture.MarkChanged();
}

// A picture over the whole screen, as the share card shows the death picture.
GameObject& ShowPicture(const std::shared_ptr<Texture>& picture) {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    RectTransform& rect =
        GameObject::Create("Picture", canvas.transform()).AddComponent<RectTransform>();
    rect.Stretch();
    rect.gameObject().AddComponent<Image>().sprite = Sprite::Create(picture);
    return canvas;
}

// New pixels of an uploaded texture replace the old ones on the screen, whether they keep its
// size (copied into its storage), change it, or follow an upload made ahead of any drawing.
TEST_F(GlFixture, ATextureShowsItsLatestPixelsAfterEachChange) {
    const struct {
        const char* what;
        TextureFormat format;
        bool preparedAhead;
        int newWidth;
    } cases[] = {
        {"same size, RGB", TextureFormat::RGB24, false, 64},
        {"same size, RGBA", TextureFormat::RGBA32, false, 64},
        {"prepared ahead, RGB", TextureFormat::RGB24, true, 64},
        {"a new size", TextureFormat::RGB24, false, 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto picture = std::make_shared<Texture>(64, 32, c.format);
        GameObject& canvas = ShowPicture(picture);
        if (c.preparedAhead) platform->renderer().PrepareTexture(picture);
        Fill(*picture, {1, 0, 0, 1});
        driver->RunFrames(1);
        const Texture red = Screenshot();
        EXPECT_EQ(red.GetPixel(red.width() / 2, red.height() / 2), (Color{1, 0, 0, 1}));

        picture->Reinitialize(c.newWidth, 32);
        Fill(*picture, {0, 0, 1, 1});
        driver->RunFrames(1);
        const Texture blue = Screenshot();
        EXPECT_EQ(blue.GetPixel(blue.width() / 2, blue.height() / 2), (Color{0, 0, 1, 1}));
        World::Current().DestroyImmediate(canvas);
    }
}

}  // namespace
}  // namespace lf
