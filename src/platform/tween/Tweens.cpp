/*
 * Runs tweens from a pool of records, which handles name by index and generation. A factory such
 * as Scale takes a slot from Start and fills in the target and goal, and the setters reach the
 * record through Find. Once a frame Step hands the due records to Advance, which captures the
 * start value on the first step, adds time, counts loops and applies the eased value. The last
 * loop and a kill both end in Finish. Completions may start tweens, which can move the records, so
 * no reference to a record is used after a completion has run.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cassert>

#include "platform/core/BlockPool.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace lf {

namespace {
// A busy road's tweens at once (blinking cars, spinning pickups, the interface), with room to
// spare, so play never grows the records.
constexpr std::size_t kRecordsAtStart = 512;
}  // namespace

Tweens::Tweens(Engine& engine) {
    assert(current_ == nullptr && "one tween runner at a time");
    current_ = this;
    records_.reserve(kRecordsAtStart);
    free_.reserve(kRecordsAtStart);
    hook_ = engine.AddHook(FrameStage::Animation, [this] { Step(); });
}

Tweens::~Tweens() {
    // The engine may be gone before the runner, and then there is no hook left to remove.
    if (Engine::Exists()) Engine::Current().RemoveHook(hook_);
    current_ = nullptr;
}

Tween Tweens::Start(Kind kind, float duration) {
    std::uint32_t index;
    // Released slots are reused first, the latest one before the others. The records grow only
    // when no slot is free and the vector is at its capacity.
    if (free_.empty()) {
        if (records_.size() == records_.capacity()) GrowRecords();
        index = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
    } else {
        index = free_.back();
        free_.pop_back();
    }
    // Release has already cleared the target and the completion of a reused slot. The start and
    // goal values may still be the last tween's, until the factory and Capture overwrite those
    // this kind uses.
    Record& record = records_[index];
    // The counter can wrap round, and 0 is skipped because a default handle carries it and must
    // name no tween.
    if (++lastGeneration_ == 0) ++lastGeneration_;
    record.generation = lastGeneration_;
    record.live = true;
    record.started = false;
    record.ignoreTimeScale = false;
    record.kind = kind;
    record.space = Space::World;
    record.ease = kDefaultEase;
    record.loopType = TweenLoop::Restart;
    record.loops = 1;
    record.loopsDone = 0;
    record.duration = duration;
    record.elapsed = 0;
    // Made while tweens step (in a completion): it waits for the next frame.
    record.firstFrame = Time::frameCount() + (stepping_ ? 1 : 0);
    return Tween(index, record.generation);
}

// A handle is stale once its slot is released or holds a later tween, whose generation differs.
// The range check covers a handle from an earlier runner that had more records. The pointer leads
// into the vector, so it must not be kept across a Start.
Tweens::Record* Tweens::Find(const Tween& tween) {
    if (tween.generation_ == 0 || tween.index_ >= records_.size()) return nullptr;
    Record& record = records_[tween.index_];
    return record.live && record.generation == tween.generation_ ? &record : nullptr;
}

// Capture and Apply use the target unchecked, so Advance and Finish ask here first. A delay has no
// target to lose.
bool Tweens::TargetAlive(const Record& record) const {
    switch (record.kind) {
        case Kind::Scale:
        case Kind::RotateFast:
        case Kind::RotateEuler:
            return static_cast<bool>(record.transform);
        case Kind::Color:
            return !record.color.expired();
        case Kind::Delay:
            return true;
    }
    return false;
}

void Tweens::Capture(Record& record) {
    record.started = true;
    Transform* transform = record.transform.get();
    switch (record.kind) {
        case Kind::Scale:
            record.from = Vec4(transform->localScale(), 0);
            break;
        case Kind::RotateFast:
            record.fromRotation =
                record.space == Space::World ? transform->rotation() : transform->localRotation();
            break;
        case Kind::RotateEuler:
            record.from = Vec4(record.space == Space::World ? transform->eulerAngles()
                                                            : transform->localEulerAngles(),
                               0);
            break;
        case Kind::Color:
            record.from = *record.color.lock();
            break;
        case Kind::Delay:
            break;
    }
}

void Tweens::Apply(Record& record, float eased) {
    Transform* transform = record.transform.get();
    switch (record.kind) {
        case Kind::Scale:
            transform->SetLocalScale(Vec3(glm::mix(record.from, record.to, eased)));
            break;
        case Kind::RotateFast: {
            // slerp takes the shorter way round, so a goal of 270 degrees about one axis, from 0,
            // turns 90 degrees backwards.
            const Quat rotation = glm::slerp(record.fromRotation, record.toRotation, eased);
            if (record.space == Space::World) {
                transform->SetRotation(rotation);
            } else {
                transform->SetLocalRotation(rotation);
            }
            break;
        }
        case Kind::RotateEuler: {
            // The angles are mixed before they become a rotation. From 0 to 360 degrees, half
            // progress gives 180 and the object makes its full turn, where a slerp would find the
            // start and the goal to be the same orientation.
            const Quat rotation = EulerRotation(Vec3(glm::mix(record.from, record.to, eased)));
            if (record.space == Space::World) {
                transform->SetRotation(rotation);
            } else {
                transform->SetLocalRotation(rotation);
            }
            break;
        }
        case Kind::Color:
            *record.color.lock() = glm::mix(record.from, record.to, eased);
            break;
        case Kind::Delay:
            break;
    }
}

float Tweens::EasedProgress(const Record& record, bool atEnd) const {
    // Loops count from 0, so the odd ones are the second, the fourth and so on.
    const bool backwards = record.loopType == TweenLoop::Yoyo && record.loopsDone % 2 == 1;
    float t = atEnd || record.duration <= 0 ? 1.0f : Clamp01(record.elapsed / record.duration);
    // Turned round before the easing, so the way back retraces the same curve: a quarter into a
    // backward loop, t goes from 0.25 to 0.75.
    if (backwards) t = 1 - t;
    return Evaluate(record.ease, t);
}

void Tweens::Step() {
    stepping_ = true;
    const std::uint64_t frame = Time::frameCount();
    // Completions may append records while this loop runs. Those beyond the count are not visited,
    // and one started in a reused slot is held back by its firstFrame.
    const auto count = static_cast<std::uint32_t>(records_.size());
    for (std::uint32_t index = 0; index < count; ++index) {
        const Record& record = records_[index];
        if (record.live && record.firstFrame <= frame) Advance(index);
    }
    stepping_ = false;
}

void Tweens::Advance(std::uint32_t index) {
    Record& record = records_[index];
    if (!TargetAlive(record)) {
        // Released without Finish, so neither the end value nor the completion is applied for a
        // lost target.
        Release(index);
        return;
    }
    if (!record.started) Capture(record);
    record.elapsed += record.ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    // A long frame can cover several loops, and the time left over carries into the next one. With
    // a duration of 0.5, an elapsed 0.4 and a step of 0.3, one loop is counted and 0.2 remains, so
    // the new loop stands at 0.4 of its way.
    while (record.elapsed >= record.duration) {
        // A count of 0 also ends here after one run, and -1 never does.
        const bool lastLoop = record.loops >= 0 && record.loopsDone + 1 >= record.loops;
        if (lastLoop) {
            Finish(index, true);
            return;
        }
        ++record.loopsDone;
        // Subtracting a zero duration would keep this loop going for good, so such a tween counts
        // one loop a frame.
        if (record.duration <= 0) {
            record.elapsed = 0;
            break;
        }
        record.elapsed -= record.duration;
    }
    Apply(record, EasedProgress(record, false));
}

// Ends the tween in this slot. Without completion it only frees the slot; with it, a lost target
// merely skips the end value and the completion still runs.
void Tweens::Finish(std::uint32_t index, bool complete) {
    if (!complete) {
        Release(index);
        return;
    }
    Record& record = records_[index];
    if (TargetAlive(record)) {
        // A tween killed before its first step has no start value yet, and a yoyo that ends
        // backwards needs it to land on.
        if (!record.started) Capture(record);
        // Jumps to the final loop, so a yoyo of 2 loops ends back at its start value and one of 3
        // at its goal. An endless tween ends as its present loop would.
        if (record.loops >= 0) record.loopsDone = record.loops - 1;
        Apply(record, EasedProgress(record, true));
    }
    // Released before the call, so the completion may start tweens in this very slot.
    std::function<void()> completion = std::move(record.onComplete);
    Release(index);
    if (completion) completion();
}

void Tweens::GrowRecords() {
    // The free list grows with the records, so a tween that ends never allocates.
    const std::size_t capacity = std::max<std::size_t>(1, 2 * records_.capacity());
    records_.reserve(capacity);
    free_.reserve(capacity);
    CountPoolGrowths(2);
}

// Clearing live makes the tween's handles stale at once, even before the slot is reused. The
// references and the completion are dropped here so that an idle slot holds on to nothing.
void Tweens::Release(std::uint32_t index) {
    Record& record = records_[index];
    record.live = false;
    record.transform.reset();
    record.color.reset();
    record.onComplete = nullptr;
    free_.push_back(index);
}

namespace {
// Without a runner the factories return a default handle, which ignores every call made on it.
Tweens* Runner() {
    if (!Tweens::Exists()) {
        Debug::LogError("Tween: there is no tween runner");
        return nullptr;
    }
    return &Tweens::Current();
}
}  // namespace

Tween Tween::Scale(Component& target, Vec3 to, float duration) {
    Tweens* runner = Runner();
    if (!runner) return {};
    Tween tween = runner->Start(Tweens::Kind::Scale, duration);
    // Looked up after Start, which may have moved the records.
    Tweens::Record& record = runner->records_[tween.index_];
    record.transform = &target.transform();
    record.to = Vec4(to, 0);
    return tween;
}

Tween Tween::ScaleUniform(Component& target, float to, float duration) {
    return Scale(target, Vec3(to), duration);
}

Tween Tween::Rotate(Component& target, Vec3 eulerDegrees, float duration, RotationPath mode,
                    Space space) {
    Tweens* runner = Runner();
    if (!runner) return {};
    const bool fast = mode == RotationPath::Fast;
    Tween tween =
        runner->Start(fast ? Tweens::Kind::RotateFast : Tweens::Kind::RotateEuler, duration);
    Tweens::Record& record = runner->records_[tween.index_];
    record.transform = &target.transform();
    record.space = space;
    record.to = Vec4(eulerDegrees, 0);
    record.toRotation = EulerRotation(eulerDegrees);
    return tween;
}

Tween Tween::ColorTo(const std::shared_ptr<Color>& color, Color to, float duration) {
    Tweens* runner = Runner();
    if (!runner || !color) return {};
    Tween tween = runner->Start(Tweens::Kind::Color, duration);
    Tweens::Record& record = runner->records_[tween.index_];
    // Held weakly, so a tween never keeps the colour of a vanished owner alive.
    record.color = color;
    record.to = to;
    return tween;
}

Tween Tween::DelayedCall(float seconds, std::function<void()> call, bool ignoreTimeScale) {
    Tweens* runner = Runner();
    if (!runner) return {};
    Tween tween = runner->Start(Tweens::Kind::Delay, seconds);
    Tweens::Record& record = runner->records_[tween.index_];
    // The call is stored as the completion, so OnComplete on this handle would replace it, and
    // Kill with completion runs it early.
    record.onComplete = std::move(call);
    record.ignoreTimeScale = ignoreTimeScale;
    return tween;
}

// Matches by transform, so colour tweens and delayed calls, which have none, are left alone.
int Tween::KillAll(Component& target, bool complete) {
    if (!Tweens::Exists()) return 0;
    Tweens& runner = Tweens::Current();
    const Transform* transform = &target.transform();
    int killed = 0;
    // Tweens that completions start during the kill are left running.
    const auto count = static_cast<std::uint32_t>(runner.records_.size());
    for (std::uint32_t index = 0; index < count; ++index) {
        const Tweens::Record& record = runner.records_[index];
        if (record.live && record.transform.get() == transform) {
            runner.Finish(index, complete);
            ++killed;
        }
    }
    return killed;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* record = Tweens::Exists() ? Tweens::Current().Find(*this) : nullptr) {
        record->ease = ease;
    }
    return *this;
}

Tween& Tween::SetLoops(int count, TweenLoop type) {
    if (auto* record = Tweens::Exists() ? Tweens::Current().Find(*this) : nullptr) {
        record->loops = count < 0 ? -1 : count;
        record->loopType = type;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> call) {
    if (auto* record = Tweens::Exists() ? Tweens::Current().Find(*this) : nullptr) {
        record->onComplete = std::move(call);
    }
    return *this;
}

Tween& Tween::UseRealTime(bool ignoreTimeScale) {
    if (auto* record = Tweens::Exists() ? Tweens::Current().Find(*this) : nullptr) {
        record->ignoreTimeScale = ignoreTimeScale;
    }
    return *this;
}

void Tween::Kill(bool complete) {
    // Finish works on a bare index, so the handle is checked first; a stale one could otherwise
    // end another tween in the same slot.
    if (!Tweens::Exists() || !Tweens::Current().Find(*this)) return;
    Tweens::Current().Finish(index_, complete);
}

bool Tween::IsActive() const {
    return Tweens::Exists() && Tweens::Current().Find(*this) != nullptr;
}

}  // namespace lf
