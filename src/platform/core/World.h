#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace lf {

class SceneContext;
class SequenceScheduler;

// Owns every scene object and runs their lifecycle: creation, activation, the per-frame
// hooks, and destruction. Memory of destroyed objects is freed at the end of the frame, so a
// hook that destroys its own object can finish safely.
class World {
  public:
    explicit World(SequenceScheduler& sequences);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current() { return *current_; }
    static bool Exists() { return current_ != nullptr; }

    // What the scenes of this world register; it outlives every object of the world.
    SceneContext& context() { return *context_; }

    // Named `name` followed by `suffix`.
    GameObject& CreateObject(std::string_view name, std::string_view suffix, Transform* parent);
    Component& Attach(GameObject& object, std::unique_ptr<Component> component, unsigned hooks);
    void SetActive(GameObject& object, bool active);
    void SetEnabled(Component& component, bool enabled);
    void Reparent(Transform& child, Transform* parent);
    // This is the live list, not a copy: adding or removing a root while looping over it can
    // invalidate the loop's iterators.
    const std::vector<Transform*>& RootTransforms() const { return roots_; }

    void Destroy(GameObject& object, double delaySeconds = 0);
    void Destroy(Component& component, double delaySeconds = 0);
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);
    void KeepAcrossScenes(GameObject& object);

    // Objects built between BeginBuild and the outermost EndBuild get their Awake and OnEnable
    // only then, so that a builder can set every value first.
    void BeginBuild();
    void EndBuild();

    // Frame steps.
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunLateUpdates();
    void RunEndOfFrameDestructions();
    // Destroys every object that is not kept across scene loads.
    void ClearScene();

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    std::size_t ObjectCount() const { return objects_.size(); }
    // Behaviours enabled but not yet started: every frame looks at each of them.
    std::size_t PendingStartCount() const { return starting_.size(); }

  private:
    struct DelayedDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double dueTime;
    };

    // OnEnable once the component is enabled on an active object, with its Start to come.
    void CallOnEnable(Component& component);
    void UpdateActiveInHierarchy(GameObject& object, bool active);
    void ActivateComponents(GameObject& object);
    void DeactivateComponents(GameObject& object);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void Kill(GameObject& object);
    void RemoveRoot(Transform& transform);
    void CollectSubtree(GameObject& object, std::vector<GameObject*>& into) const;
    void FreeTheDead();

    SequenceScheduler& sequences_;
    std::unique_ptr<SceneContext> context_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    // In creation order; a behaviour joins at its first OnEnable, so a parked copy that is
    // never used costs no frame anything.
    std::vector<Behaviour*> starting_;
    std::uint64_t behavioursCreated_ = 0;
    std::vector<Behaviour*> updating_;
    std::vector<Behaviour*> fixedUpdating_;
    std::vector<Behaviour*> lateUpdating_;
    std::vector<GameObject*> building_;
    int buildDepth_ = 0;
    std::vector<Ref<GameObject>> markedObjects_;
    std::vector<Ref<Component>> markedComponents_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::unique_ptr<GameObject>> deadObjects_;
    std::vector<Ref<GameObject>> objectsWithDeadComponents_;
    std::vector<GameObject*> doomed_;
    std::vector<Ref<GameObject>> activating_;
    std::vector<std::vector<std::unique_ptr<Component>>> spareComponentLists_;
    std::vector<std::string> spareNames_;
    std::vector<std::vector<Transform*>> spareChildLists_;
    bool componentsDied_ = false;

    // Being inline, the pointer is defined by this header and shared by every source file that
    // includes it.
    static inline World* current_ = nullptr;
};

// Opens a build for its lifetime.
class BuildScope {
  public:
    // The world is looked up here and again in the destructor, so the same one must be current at
    // both ends of the scope.
    BuildScope() { World::Current().BeginBuild(); }
    // Runs on an early return or an exception too, which keeps the Begin and End calls paired.
    // Destructors are noexcept by default, so an exception that escapes EndBuild ends the program.
    ~BuildScope() { World::Current().EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

// Returns the first match in the order of objects_, or null when there is none. A dying object is
// skipped even with includeInactive set. Only the object's active state is tested here, not
// whether the component is enabled.
template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (const auto& object : objects_) {
        if (object->dying_ || (!includeInactive && !object->activeInHierarchy_)) continue;
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

// Uses the same filter as FindObjectOfType but gathers all matches, object by object; no match
// gives an empty vector. The pointers do not own their components and must not be kept past their
// destruction.
template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
        if (object->dying_ || (!includeInactive && !object->activeInHierarchy_)) continue;
        for (T* component : object->GetComponents<T>()) found.push_back(component);
    }
    return found;
}

// The engine's calls in their usual spelling.
inline void Destroy(GameObject& object, float delaySeconds = 0) {
    World::Current().Destroy(object, delaySeconds);
}
inline void Destroy(Component& component, float delaySeconds = 0) {
    World::Current().Destroy(component, delaySeconds);
}
inline void DestroyImmediate(GameObject& object) {
    World::Current().DestroyImmediate(object);
}
inline void DestroyImmediate(Component& component) {
    World::Current().DestroyImmediate(component);
}
inline void KeepAcrossScenes(GameObject& object) {
    World::Current().KeepAcrossScenes(object);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}

}  // namespace lf
