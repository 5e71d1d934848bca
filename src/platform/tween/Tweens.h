#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace lf {

// Runs every tween at the Animation stage of the frame. Tween records live in a pool that
// only grows, so steady play allocates nothing; a completion may start new tweens on the same
// target.
class Tweens {
  public:
    explicit Tweens(Engine& engine);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    static Tweens& Current() { return *current_; }
    static bool Exists() { return current_ != nullptr; }

    std::size_t ActiveCount() const { return records_.size() - free_.size(); }
    // Advances every tween by this frame's time; the engine calls it.
    void Step();

  private:
    friend class Tween;

    enum class Kind : std::uint8_t { Scale, RotateFast, RotateEuler, Color, Delay };

    struct Record {
        std::uint32_t generation = 0;
        bool live = false;
        bool started = false;
        bool ignoreTimeScale = false;
        Kind kind = Kind::Delay;
        Space space = Space::World;
        Ease ease = kDefaultEase;
        TweenLoop loopType = TweenLoop::Restart;
        int loops = 1;
        int loopsDone = 0;
        float duration = 0;
        float elapsed = 0;
        std::uint64_t firstFrame = 0;
        Ref<Transform> transform;
        std::weak_ptr<Color> color;
        Vec4 from{0, 0, 0, 0};
        Vec4 to{0, 0, 0, 0};
        Quat fromRotation = IdentityRotation();
        Quat toRotation = IdentityRotation();
        std::function<void()> onComplete;
    };

    Tween Start(Kind kind, float duration);
    Record* Find(const Tween& tween);
    bool TargetAlive(const Record& record) const;
    void Capture(Record& record);
    void Apply(Record& record, float eased);
    float EasedProgress(const Record& record, bool atEnd) const;
    void Advance(std::uint32_t index);
    void Finish(std::uint32_t index, bool complete);
    // More tweens at once than ever: room for twice as many.
    void GrowRecords();
    void Release(std::uint32_t index);

    Engine::HookId hook_;
    std::vector<Record> records_;
    std::vector<std::uint32_t> free_;
    bool stepping_ = false;

    static inline Tweens* current_ = nullptr;
    // Unique across runners, so a handle from an earlier runner never names a later tween.
    static inline std::uint32_t lastGeneration_ = 0;
};

}  // namespace lf
