#pragma once

#include <memory>

#include "platform/render/InterfaceDraw.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace lf {

enum class ImageType { Simple, Filled };

// A picture: a sprite (or plain colour without one), whole or filled part of the way.
class Image final : public Graphic {
  public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillStyle fillMethod = FillStyle::Radial360;
    bool preserveAspect = false;

    // The part drawn when filled, 0..1.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // Sizes the layout rectangle to the sprite's pixels.
    void SetNativeSize();

  private:
    float fillAmount_ = 1;
};

}  // namespace lf
