#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "render/gl/GlFixture.h"

namespace lf {
namespace {

// The camera shows 10 units of height.
constexpr float kHalfHeight = 5;

// Moves its object by a step every game frame, as anything driven by a behaviour does.
class Slide final : public Behaviour {
  public:
    Vec3 step{0, 0, 0};
    float turn = 0;  // degrees about +z a frame
    void Update() override {
        transform().SetLocalPosition(transform().localPosition() + step);
        if (turn != 0) transform().Rotate(kForward, turn, Space::Self);
    }
};

// Black everywhere but the unlit white boxes, looked at straight along +z.
class DrawnBetweenFrames : public testing::GlFixture {
  protected:
    DrawnBetweenFrames() {
        if (!window) return;
        GameObject& eye = GameObject::Create("Eye");
        eye.SetTag("MainCamera");
        eye.transform().SetPosition({0, 0, -10});
        camera = &eye.AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(kHalfHeight);
        camera->backgroundColor = kBlack;
    }

    GameObject& Box(const std::string& name, Vec3 at, Transform* parent = nullptr,
                    Color colour = kWhite) {
        GameObject& box = parent ? GameObject::Create(name, *parent) : GameObject::Create(name);
        box.transform().SetLocalPosition(at);
        box.AddComponent<MeshHolder>(std::make_shared<Mesh>(BoxMesh({1, 1, 1})));
        auto material = Material::Create(name, colour);
        material->lit = false;
        box.AddComponent<MeshRenderer>(material);
        return box;
    }

    // The picture `fraction` of the way from the game frame before the latest to the latest.
    Texture DrawAt(float fraction) {
        Time::SetDrawFraction(fraction);
        platform->renderer().DrawFrame();
        Time::SetDrawFraction(1);
        return Screenshot();
    }

    // The centre of the pixels of a box's colour (white or red), in world units on the camera's
    // plane; none when no such pixel is drawn.
    static std::optional<Vec2> CentreOf(const Texture& shot, Color colour) {
        double x = 0;
        double y = 0;
        int count = 0;
        for (int py = 0; py < shot.height(); ++py) {
            for (int px = 0; px < shot.width(); ++px) {
                const Color c = shot.GetPixel(px, py);
                if (std::abs(c.x - colour.x) > 0.2f || std::abs(c.y - colour.y) > 0.2f ||
                    std::abs(c.z - colour.z) > 0.2f) {
                    continue;
                }
                x += px + 0.5;
                y += py + 0.5;
                ++count;
            }
        }
        if (count == 0) return std::nullopt;
        const double perUnit = shot.height() / (2.0 * kHalfHeight);
        return Vec2{static_cast<float>((x / count - shot.width() * 0.5) / perUnit),
                    static_cast<float>((y / count - shot.height() * 0.5) / perUnit)};
    }

    static void ExpectCentre(const Texture& shot, Color colour, Vec2 expected) {
        const std::optional<Vec2> centre = CentreOf(shot, colour);
        ASSERT_TRUE(centre) << "nothing of the colour is drawn";
        EXPECT_NEAR(centre->x, expected.x, 0.05f);
        EXPECT_NEAR(centre->y, expected.y, 0.05f);
    }

    void ExpectWhiteAt(float fraction, Vec2 expected) {
        SCOPED_TRACE("at fraction " + std::to_string(fraction));
        ExpectCentre(DrawAt(fraction), kWhite, expected);
    }

    Camera* camera = nullptr;
};

TEST_F(DrawnBetweenFrames, AMovingBoxLiesWhereTheFractionPutsItBetweenTheLastTwoFrames) {
    ASSERT_TRUE(window);
    GameObject& box = Box("Box", {-3, 0, 0});
    box.AddComponent<Slide>().step = {2, 1, 0};
    driver->RunFrames(2);  // at (-1, 1) after the first frame, (1, 2) after the second
    ExpectWhiteAt(0, {-1, 1});
    ExpectWhiteAt(0.5f, {0, 1.5f});
    ExpectWhiteAt(1, {1, 2});
    EXPECT_EQ(box.transform().position(), Vec3(1, 2, 0)) << "the game reads the latest pose";
}

// A picture the game asks for inside a frame (the crash's, for the share panel) is of that
// frame, whatever the drawings between frames were last told.
TEST_F(DrawnBetweenFrames, ACameraDrawnOnRequestShowsTheLatestFrame) {
    ASSERT_TRUE(window);
    Box("Box", {-3, 0, 0}).AddComponent<Slide>().step = {2, 0, 0};
    driver->RunFrames(2);
    RenderTexture* target = RenderTexture::GetTemporary(window->width(), window->height(), 24);
    camera->SetTargetTexture(target);
    Time::SetDrawFraction(0);
    camera->Render();
    Time::SetDrawFraction(1);
    camera->SetTargetTexture(nullptr);
    Texture picture(1, 1);
    platform->renderer().ReadPixels(*target, picture);
    RenderTexture::ReleaseTemporary(target);
    ExpectCentre(picture, kWhite, {1, 0});
}

// However an object comes to a new place other than by motion, it shows there at once.
TEST_F(DrawnBetweenFrames, APlacedObjectShowsAtItsNewPlaceBetweenFrames) {
    struct Case {
        const char* name;
        std::function<void(GameObject& box, Transform& otherParent)> place;
    };
    const Case cases[] = {
        {"marked placed",
         [](GameObject& box, Transform&) {
             box.transform().SetPosition({2, -2, 0});
             box.transform().MarkPlaced();
         }},
        {"marked placed before it is moved",
         [](GameObject& box, Transform&) {
             box.transform().MarkPlaced();
             box.transform().SetPosition({2, -2, 0});
         }},
        {"taken from a pool: moved while away, then activated",
         [](GameObject& box, Transform&) {
             box.SetActive(false);
             box.transform().SetPosition({2, -2, 0});
             box.SetActive(true);
         }},
        {"activated, then moved",
         [](GameObject& box, Transform&) {
             box.SetActive(false);
             box.SetActive(true);
             box.transform().SetPosition({2, -2, 0});
         }},
        {"put under another parent",
         [](GameObject& box, Transform& otherParent) {
             box.transform().SetParent(&otherParent, false);
             box.transform().SetLocalPosition({1, -2, 0});
         }},
    };
    ASSERT_TRUE(window);
    Transform& otherParent = GameObject::Create("Other parent").transform();
    otherParent.SetPosition({1, 0, 0});
    const Color red{1, 0, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& box = Box("Box", {-2, 2, 0});
        // The same way covered by motion, beside it.
        GameObject& moved = Box("Moved", {-2, 4, 0}, nullptr, red);
        driver->RunFrames(1);
        c.place(box, otherParent);
        moved.transform().SetPosition({2, 0, 0});
        const Texture half = DrawAt(0.5f);
        ExpectCentre(half, kWhite, {2, -2});
        ExpectCentre(half, red, {0, 2});
        World::Current().DestroyImmediate(box);
        World::Current().DestroyImmediate(moved);
    }
}

// A child follows its parent's pose as it stands between frames: a parent that turns a
// quarter a frame carries its child along the arc, not across the chord.
TEST_F(DrawnBetweenFrames, AChildFollowsItsTurningParentAlongTheArc) {
    ASSERT_TRUE(window);
    Transform& hub = GameObject::Create("Hub").transform();
    hub.gameObject().AddComponent<Slide>().turn = 90;
    Box("Rim", {2, 0, 0}, &hub);
    driver->RunFrames(1);  // the child is at (0, 2) now, having come from (2, 0)
    ExpectWhiteAt(0, {2, 0});
    const float diagonal = std::sqrt(2.0f);
    ExpectWhiteAt(0.5f, {diagonal, diagonal});
    ExpectWhiteAt(1, {0, 2});
}

// The picture moves with the camera too: a still box drawn by a camera that slides.
TEST_F(DrawnBetweenFrames, AStillBoxSeenByAMovingCameraMovesTheOtherWay) {
    ASSERT_TRUE(window);
    Box("Box", {0, 0, 0});
    camera->gameObject().AddComponent<Slide>().step = {2, 0, 0};
    driver->RunFrames(1);
    ExpectWhiteAt(0, {0, 0});
    ExpectWhiteAt(0.5f, {-1, 0});
    ExpectWhiteAt(1, {-2, 0});
}

// The interface between frames: a bar's fill reaching across, a panel popping up in scale and
// an image fading in, each shown that far between how the two frames drew them.
class InterfaceBetweenFrames : public DrawnBetweenFrames {
  protected:
    InterfaceBetweenFrames() {
        if (!window) return;
        canvasObject = &GameObject::Create("Canvas");
        canvasObject->AddComponent<Canvas>();  // 540 × 960 pixels show 1080 × 1920 units
    }

    Image& Picture(const std::string& name, Vec2 centre, Vec2 size) {
        GameObject& object = GameObject::Create(name, canvasObject->transform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchoredPosition = centre;
        rect.sizeDelta = size;
        auto& image = object.AddComponent<Image>();
        image.color = kWhite;
        return image;
    }

    static Color PixelAt(const Texture& shot, Vec2 pixel) {
        return shot.GetPixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    }

    GameObject* canvasObject = nullptr;
};

TEST_F(InterfaceBetweenFrames, ABarFillReachesAcrossBetweenFrames) {
    ASSERT_TRUE(window);
    Image& back = Picture("Bar", {0, 0}, {800, 80});
    back.color = kBlack;
    auto& bar = back.gameObject().AddComponent<Slider>();
    GameObject& fill = GameObject::Create("Fill", back.transform());
    auto& fillRect = fill.AddComponent<RectTransform>();
    fillRect.anchorMin = {0, 0};
    fillRect.anchorMax = {0, 1};
    fillRect.sizeDelta = {0, 0};
    fill.AddComponent<Image>().color = kWhite;
    bar.SetFillRect(&fillRect);
    bar.SetValue(0.2f);
    driver->RunFrames(1);
    bar.SetValue(0.8f);
    driver->RunFrames(1);
    const Rect whole = back.GetComponent<RectTransform>()->screenRect();
    const auto filledAt = [&whole](const Texture& shot, float share) {
        return PixelAt(shot, {whole.min.x + whole.size.x * share, whole.center().y}).x > 0.5f;
    };
    const Texture half = DrawAt(0.5f);
    EXPECT_TRUE(filledAt(half, 0.45f));
    EXPECT_FALSE(filledAt(half, 0.55f)) << "halfway between a fifth and four fifths";
    const Texture earlier = DrawAt(0);
    EXPECT_TRUE(filledAt(earlier, 0.15f));
    EXPECT_FALSE(filledAt(earlier, 0.25f));
    const Texture latest = DrawAt(1);
    EXPECT_TRUE(filledAt(latest, 0.75f));
    EXPECT_FALSE(filledAt(latest, 0.85f));

    // A bar emptied at once shows empty at once.
    bar.SetValue(0);
    fillRect.transform().MarkPlaced();
    EXPECT_FALSE(filledAt(DrawAt(0.5f), 0.05f));
}

TEST_F(InterfaceBetweenFrames, APopAndAFadeShowTheirMomentBetweenFrames) {
    ASSERT_TRUE(window);
    const auto frames = [this](int count) {
        return static_cast<float>(count * driver->frameTime());
    };
    // A square at the centre growing to twice its size, and one above it fading in over black.
    Image& panel = Picture("Panel", {0, 0}, {200, 200});
    Tween::ScaleUniform(panel, 2, frames(4)).SetEase(Ease::Linear);
    Image& fading = Picture("Fading", {-400, 700}, {100, 100});
    auto& animator = fading.gameObject().AddComponent<Animator>();
    animator.AddState("FadeIn", {.kind = MotionKind::Fade, .duration = frames(4)});
    animator.Play("FadeIn");
    driver->RunFrames(1);
    const float scaleBefore = panel.transform().localScale().x;
    const float alphaBefore = fading.color.w;
    driver->RunFrames(1);
    const float scaleNow = panel.transform().localScale().x;
    const float alphaNow = fading.color.w;
    ASSERT_GT(scaleNow, scaleBefore + 0.1f);
    ASSERT_GT(alphaNow, alphaBefore + 0.1f);

    // The panel's half width unscaled, in pixels, from its centre.
    const Vec2 centre = panel.GetComponent<RectTransform>()->screenRect().center();
    const float restHalfWidth =
        panel.GetComponent<RectTransform>()->screenRect().size.x * 0.5f / scaleNow;
    const auto halfWidth = [centre](const Texture& shot) {
        int x = static_cast<int>(centre.x);
        while (x < shot.width() && shot.GetPixel(x, static_cast<int>(centre.y)).x > 0.5f) ++x;
        return static_cast<float>(x) - centre.x;
    };
    const Vec2 fadingPixel = fading.GetComponent<RectTransform>()->screenRect().center();
    for (const float fraction : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE("at fraction " + std::to_string(fraction));
        const Texture shot = DrawAt(fraction);
        EXPECT_NEAR(halfWidth(shot), restHalfWidth * Lerp(scaleBefore, scaleNow, fraction), 1.5f);
        EXPECT_NEAR(PixelAt(shot, fadingPixel).x, Lerp(alphaBefore, alphaNow, fraction), 0.02f);
    }
}

}  // namespace
}  // namespace lf
