#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace lf {

// What the scenes of one world share instead of statics: each manager or service keeps its
// instance, its events and its other state in a record of its own type here. The context comes
// with the world and goes after the world's last object, so a new engine (a test, a start of
// the app) begins with none of the last one's instances, listeners or counts. Within a world
// a scene load ends what it destroys: a reference to an ended object reads empty and the
// listeners of those objects no longer count; what the game keeps across loads stays.
class SceneContext {
  public:
    SceneContext() = default;
    ~SceneContext();
    SceneContext(const SceneContext&) = delete;
    SceneContext& operator=(const SceneContext&) = delete;

    static SceneContext& Current() { return World::Current().context(); }
    static bool Exists() { return World::Exists(); }

    // The record of type T, made (value-initialised) on first use. Records go in the reverse
    // order of their making; none may reach the context from its destructor.
    template <class T>
    T& Get() {
        const std::size_t key = KeyOf<T>();
        if (key >= records_.size()) records_.resize(key + 1);
        std::unique_ptr<Record>& record = records_[key];
        if (!record) {
            record = std::make_unique<Holder<T>>();
            made_.push_back(key);
        }
        return static_cast<Holder<T>&>(*record).value;
    }

  private:
    struct Record {
        virtual ~Record() = default;
    };
    template <class T>
    struct Holder final : Record {
        T value{};
    };

    // Numbers the types in the order they are first asked for; the numbers only index records.
    template <class T>
    static std::size_t KeyOf() {
        static const std::size_t key = keyCount_++;
        return key;
    }

    std::vector<std::unique_ptr<Record>> records_;
    std::vector<std::size_t> made_;  // keys in the order their records were made
    static inline std::size_t keyCount_ = 0;
};

// The record in which a manager keeps its single instance (see CreationRules.h).
template <class T>
struct InstanceRecord {
    Ref<T> instance;
};

// The manager's instance slot in the current context.
template <class T>
Ref<T>& SceneInstance() {
    return SceneContext::Current().Get<InstanceRecord<T>>().instance;
}

// The manager's instance, or none when no world exists.
template <class T>
T* FindSceneInstance() {
    return SceneContext::Exists() ? SceneInstance<T>().get() : nullptr;
}

}  // namespace lf
