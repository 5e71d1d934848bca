#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"

namespace lf {

enum class TweenLoop {
    Restart,  // each loop starts again from the start value
    Yoyo      // every other loop runs backwards
};

enum class RotationPath {
    Fast,          // the shortest rotation to the target orientation
    FastBeyond360  // the Euler angles themselves, so 360 makes a full turn
};

// A handle on a running tween. Handles are cheap values; one whose tween ended reads as not
// active and ignores every call. Tweens start from the target's value at their first step (the
// Animation stage of the frame they were made in, or the next frame when made inside that
// stage) and run on game time unless UseRealTime(true) puts them on unscaled time. A tween whose
// target was destroyed ends without completing.
class Tween {
  public:
    Tween() = default;

    // The target's local scale.
    static Tween Scale(Component& target, Vec3 to, float duration);
    static Tween ScaleUniform(Component& target, float to, float duration);
    // The target's rotation (world, or local with Space::Self) to Euler angles in degrees.
    static Tween Rotate(Component& target, Vec3 eulerDegrees, float duration,
                        RotationPath mode = RotationPath::Fast, Space space = Space::World);
    // A colour kept alive by its owner (a material's, through ColorOf); the tween stops when
    // the owner goes.
    static Tween ColorTo(const std::shared_ptr<Color>& color, Color to, float duration);
    // Calls `call` after `seconds`, of real time when ignoring the time scale.
    static Tween DelayedCall(float seconds, std::function<void()> call,
                             bool ignoreTimeScale = false);
    // Ends every tween on the target's transform; returns how many there were.
    static int KillAll(Component& target, bool complete = false);

    Tween& SetEase(Ease ease);
    // A count of -1 loops forever.
    Tween& SetLoops(int count, TweenLoop type = TweenLoop::Restart);
    // Runs once all loops are done (never for endless loops, unless killed with completion).
    Tween& OnComplete(std::function<void()> call);
    Tween& UseRealTime(bool ignoreTimeScale);

    // Ends the tween; with `complete`, jumps it to its end value and runs its completion.
    void Kill(bool complete = false);
    bool IsActive() const;

  private:
    friend class Tweens;
    Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0 names no tween
};

}  // namespace lf
