/*
 * Owns the objects and drives their lifecycle. Components wake when attached to an active object,
 * while objects made inside a build wait for the outermost EndBuild(). Behaviours pass through a
 * start queue before the per-frame hooks reach them. Destruction has two steps: callbacks run and
 * the object is marked dead, but its memory stays until FreeTheDead(), so references held by
 * running code keep working. Callbacks may create, destroy or re-parent, so loops around them go
 * by index and test the flags again.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cassert>

#include "platform/core/DelayedCalls.h"
#include "platform/core/Log.h"
#include "platform/core/SceneContext.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"

namespace lf {

namespace {
// Keeps rounding in summed frame times from putting a delayed destruction off by a frame: one due
// at 2.0 already runs at 1.9999995.
constexpr double kTimeTolerance = 1e-6;
constexpr std::size_t kComponentsReserved = 8;

template <class T>
void EraseValue(std::vector<T*>& items, const T* value) {
    items.erase(std::remove(items.begin(), items.end(), value), items.end());
}

// Asked right before each call, so a behaviour disabled or marked for destruction earlier in the
// same pass is already skipped.
bool CanRun(const Behaviour& behaviour) {
    return behaviour.HasStarted() && behaviour.isActiveAndEnabled() && !behaviour.IsDestroyed() &&
           !behaviour.gameObject().IsMarkedForDestroy();
}

// A hook may add to the list while it is walked, hence the index. The lists shrink in
// FreeTheDead(), which must not run inside a pass.
template <void (Behaviour::*Hook)()>
void RunHook(const std::vector<Behaviour*>& behaviours) {
    // Behaviours added during the pass have not started, so they wait for the next frame.
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour* behaviour = behaviours[i];
        if (CanRun(*behaviour)) (behaviour->*Hook)();
    }
}
}  // namespace

World::World(SequenceScheduler& sequences)
    : sequences_(sequences), context_(std::make_unique<SceneContext>()) {
    assert(current_ == nullptr && "one world at a time");
    current_ = this;
}

World::~World() {
    // Everything goes, persistent or not, with its OnDisable and OnDestroy.
    while (!roots_.empty()) DestroyNow(roots_.back()->gameObject());
    FreeTheDead();
    // The context outlasts the callbacks above, and current_ is cleared last so that they can
    // still reach this world.
    context_.reset();
    current_ = nullptr;
}

// Links the object by hand instead of through Reparent(): it has no behaviours yet, so copying the
// parent's active state is enough.
GameObject& World::CreateObject(std::string_view name, std::string_view suffix, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject());
    GameObject& created = *object;
    // A dead object's name, component list and child list lend their buffers to the new one.
    if (!spareNames_.empty()) {
        created.name_ = std::move(spareNames_.back());
        spareNames_.pop_back();
    }
    created.name_.assign(name).append(suffix);
    if (!spareComponentLists_.empty()) {
        created.components_ = std::move(spareComponentLists_.back());
        spareComponentLists_.pop_back();
    }
    // Room for a usual object at once, so a lent list never has to grow.
    created.components_.reserve(kComponentsReserved);
    auto transform = std::unique_ptr<Transform>(new Transform());
    if (!spareChildLists_.empty()) {
        transform->children_ = std::move(spareChildLists_.back());
        spareChildLists_.pop_back();
    }
    transform->gameObject_ = &created;
    // Counts as awake from birth, so activation passes over its Awake().
    transform->awoken_ = true;
    created.transform_ = transform.get();
    created.components_.push_back(std::move(transform));
    created.worldIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    // The dead lend their buffers through the spares, which never outnumber the objects there
    // were at once: they grow with the objects, never as the dead are freed.
    if (spareNames_.capacity() < objects_.capacity()) {
        spareNames_.reserve(objects_.capacity());
        spareComponentLists_.reserve(objects_.capacity());
        spareChildLists_.reserve(objects_.capacity());
    }

    // Held back until EndBuild(): components attached meanwhile get no Awake() or OnEnable().
    if (buildDepth_ > 0) {
        created.building_ = true;
        building_.push_back(&created);
    }
    if (parent) {
        created.transform_->parent_ = parent;
        parent->children_.push_back(created.transform_);
        created.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    } else {
        roots_.push_back(created.transform_);
    }
    return created;
}

// Takes ownership. The hook bits decide which per-frame lists a behaviour joins. The returned
// reference stays valid even if Awake() destroys the component, since the dead are freed later.
Component& World::Attach(GameObject& object, std::unique_ptr<Component> component, unsigned hooks) {
    Component& attached = *component;
    attached.gameObject_ = &object;
    attached.hooks_ = hooks;
    object.components_.push_back(std::move(component));
    if (auto* behaviour = dynamic_cast<Behaviour*>(&attached)) {
        behaviour->creationOrder_ = ++behavioursCreated_;
        if (hooks & hooks::kUpdate) updating_.push_back(behaviour);
        if (hooks & hooks::kFixedUpdate) fixedUpdating_.push_back(behaviour);
        if (hooks & hooks::kLateUpdate) lateUpdating_.push_back(behaviour);
    }
    if (!object.building_ && object.activeInHierarchy_ && !object.dying_) {
        attached.awoken_ = true;
        attached.Awake();
        // Awake() may have destroyed or disabled the component or switched its object off, and
        // toggling enabled inside it may already have called OnEnable().
        if (!attached.dead_ && attached.enabled_ && object.activeInHierarchy_ &&
            !attached.enabledCalled_) {
            CallOnEnable(attached);
        }
    }
    return attached;
}

// Under an inactive parent this changes activeSelf_ alone; the object comes on later, when the
// parent does.
void World::SetActive(GameObject& object, bool active) {
    if (object.activeSelf_ == active || object.dying_) return;
    object.activeSelf_ = active;
    Transform* parent = object.transform_->parent_;
    const bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
    UpdateActiveInHierarchy(object, parentActive && active);
}

// An unchanged state ends the descent, since what lies below already agrees with it. The flag is
// set before the callbacks so that they read the new state.
void World::UpdateActiveInHierarchy(GameObject& object, bool active) {
    if (object.activeInHierarchy_ == active) return;
    object.activeInHierarchy_ = active;
    // What comes into sight shows where it stands, not where it was when it went away.
    if (active) object.transform_->placedFrame_ = Time::frameCount();
    if (!object.building_) {
        if (active) {
            ActivateComponents(object);
        } else {
            DeactivateComponents(object);
        }
    }
    // A callback above may have changed the hierarchy again; follow what stands now.
    const auto& children = object.transform_->children_;
    // A child switched off by itself stays off when its parent comes on: its combined state is
    // still false, so its subtree is left alone.
    for (std::size_t i = 0; i < children.size(); ++i) {
        GameObject& child = children[i]->gameObject();
        UpdateActiveInHierarchy(child, object.activeInHierarchy_ && child.activeSelf_);
    }
}

// Each component gets Awake() and OnEnable() before the next one gets its Awake(). The flags keep
// either from running twice when a callback reactivates the object or adds components.
void World::ActivateComponents(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (!object.activeInHierarchy_ || object.dying_) return;
        Component& component = *object.components_[i];
        if (component.dead_) continue;
        if (!component.awoken_) {
            component.awoken_ = true;
            component.Awake();
        }
        if (!component.dead_ && component.enabled_ && !component.enabledCalled_ &&
            object.activeInHierarchy_) {
            CallOnEnable(component);
        }
    }
}

void World::CallOnEnable(Component& component) {
    component.enabledCalled_ = true;
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    // Queued before OnEnable() runs, and once: waitingToStart_ stays set while a disabled
    // behaviour keeps its place in the queue.
    if (behaviour && !behaviour->started_ && !behaviour->waitingToStart_) {
        behaviour->waitingToStart_ = true;
        // Usually the newest, so the search from the back ends at once.
        auto at = starting_.end();
        // Keeps the queue in creation order: with 3, 7 and 9 waiting, 5 goes between 3 and 7.
        while (at != starting_.begin() && (*(at - 1))->creationOrder_ > behaviour->creationOrder_) {
            --at;
        }
        starting_.insert(at, behaviour);
    }
    component.OnEnable();
}

// OnDisable() answers an earlier OnEnable(). Sequences stop for disabled behaviours as well, and
// after OnDisable(), so one begun there ends too. Delayed calls are not cancelled here;
// destruction does that.
void World::DeactivateComponents(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (component.dead_) continue;
        if (component.enabledCalled_) {
            component.enabledCalled_ = false;
            component.OnDisable();
        }
        if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
            sequences_.StopAllOf(*behaviour);
        }
    }
}

void World::SetEnabled(Component& component, bool enabled) {
    if (component.enabled_ == enabled || component.dead_) return;
    component.enabled_ = enabled;
    GameObject& object = *component.gameObject_;
    // The flag is recorded above and ActivateComponents() acts on it later; calling OnEnable()
    // here could put it ahead of Awake().
    if (object.building_ || !object.activeInHierarchy_ || !component.awoken_ || object.dying_) {
        return;
    }
    if (enabled && !component.enabledCalled_) {
        CallOnEnable(component);
    } else if (!enabled && component.enabledCalled_) {
        component.enabledCalled_ = false;
        component.OnDisable();
    }
}

void World::RemoveRoot(Transform& transform) {
    EraseValue(roots_, &transform);
}

// Moves the links and the active state, not the pose: Transform::SetParent() rules out cycles
// beforehand and settles the pose afterwards. The child goes last among its new siblings.
void World::Reparent(Transform& child, Transform* parent) {
    if (child.parent_) {
        EraseValue(child.parent_->children_, &child);
    } else {
        RemoveRoot(child);
    }
    child.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&child);
    } else {
        roots_.push_back(&child);
    }
    GameObject& object = child.gameObject();
    const bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
    UpdateActiveInHierarchy(object, parentActive && object.activeSelf_);
}

// Only queues the request. A delay of 2 asked for at game time 5 falls due at 7; until then the
// object is unmarked and keeps running.
void World::Destroy(GameObject& object, double delaySeconds) {
    if (object.dying_) return;
    if (delaySeconds > 0) {
        delayedDestroys_.push_back({Ref<GameObject>(object), {}, Time::time() + delaySeconds});
        return;
    }
    // One entry per object is enough. The mark also makes CanRun() skip its behaviours until the
    // end of the frame.
    if (object.markedForDestroy_) return;
    object.markedForDestroy_ = true;
    markedObjects_.push_back(Ref<GameObject>(object));
}

void World::Destroy(Component& component, double delaySeconds) {
    // The object keeps a raw pointer to its transform and the hierarchy links through it, so the
    // two have to live equally long.
    if (dynamic_cast<Transform*>(&component)) {
        Debug::LogError("A transform cannot be destroyed alone; destroy its object instead");
        return;
    }
    if (component.dead_) return;
    if (delaySeconds > 0) {
        delayedDestroys_.push_back({{}, Ref<Component>(component), Time::time() + delaySeconds});
        return;
    }
    if (component.markedForDestroy_) return;
    component.markedForDestroy_ = true;
    markedComponents_.push_back(Ref<Component>(component));
}

void World::DestroyImmediate(GameObject& object) {
    DestroyNow(object);
}

void World::DestroyImmediate(Component& component) {
    if (dynamic_cast<Transform*>(&component)) {
        Debug::LogError("A transform cannot be destroyed alone; destroy its object instead");
        return;
    }
    DestroyComponentNow(component);
}

void World::KeepAcrossScenes(GameObject& object) {
    object.persistent_ = true;
}

void World::CollectSubtree(GameObject& object, std::vector<GameObject*>& into) const {
    into.push_back(&object);
    for (Transform* child : object.transform_->children_) {
        CollectSubtree(child->gameObject(), into);
    }
}

void World::DestroyNow(GameObject& object) {
    if (object.dying_) return;
    // An OnDestroy below may destroy more: each call uses its own stretch of the buffer.
    const std::size_t first = doomed_.size();
    CollectSubtree(object, doomed_);
    const std::size_t end = doomed_.size();
    // Marked across the whole subtree before any callback, so a nested DestroyNow() on one of
    // these objects returns at once.
    for (std::size_t i = first; i < end; ++i) doomed_[i]->dying_ = true;
    for (std::size_t i = first; i < end; ++i) {
        GameObject* each = doomed_[i];
        if (each->building_) continue;
        if (each->activeInHierarchy_) {
            DeactivateComponents(*each);
        } else {
            for (auto& component : each->components_) {
                if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
                    sequences_.StopAllOf(*behaviour);
                }
            }
        }
        each->activeInHierarchy_ = false;
    }
    // A second pass, so the subtree's OnDisable() calls are over before its first OnDestroy().
    // Components that never awoke get none.
    for (std::size_t i = first; i < end; ++i) {
        GameObject* each = doomed_[i];
        for (std::size_t c = 0; c < each->components_.size(); ++c) {
            Component& component = *each->components_[c];
            if (component.awoken_ && !component.dead_ && &component != each->transform_) {
                component.OnDestroy();
            }
        }
    }
    // Cutting the top link is enough; Kill() still needs the links below to walk down.
    Transform& top = *object.transform_;
    if (top.parent_) {
        EraseValue(top.parent_->children_, &top);
        top.parent_ = nullptr;
    } else {
        RemoveRoot(top);
    }
    // Nested calls have already cut back their own stretches: if this one holds entries 0 to 2, a
    // nested one began at 3 and shrank the buffer to 3 again.
    doomed_.resize(first);
    Kill(object);
}

// Takes the object out of service without freeing it. Sequences are stopped once more because an
// OnDestroy() may have begun new ones.
void World::Kill(GameObject& object) {
    // Children created by an OnDestroy above go too.
    for (std::size_t i = 0; i < object.transform_->children_.size(); ++i) {
        Kill(object.transform_->children_[i]->gameObject());
    }
    object.dying_ = true;
    object.activeInHierarchy_ = false;
    for (auto& component : object.components_) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
            sequences_.StopAllOf(*behaviour);
            DelayedCalls::Current().CancelAllOf(*behaviour);
        }
        component->dead_ = true;
        component->enabledCalled_ = false;
        component->ReleaseId();
    }
    object.ReleaseId();
    componentsDied_ = true;

    const std::size_t index = object.worldIndex_;
    // The last object fills the gap, which saves shifting the rest: killing index 1 of 5 moves the
    // object at 4 to 1 and corrects its worldIndex_. The order of objects_ therefore carries no
    // meaning.
    std::unique_ptr<GameObject> owned = std::move(objects_[index]);
    if (index != objects_.size() - 1) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->worldIndex_ = index;
    }
    objects_.pop_back();
    deadObjects_.push_back(std::move(owned));
}

// OnDestroy() may begin sequences, hence the second stop. The dead component stays in its object's
// list until FreeTheDead(), so a loop over that list is not disturbed.
void World::DestroyComponentNow(Component& component) {
    if (component.dead_) return;
    GameObject& object = *component.gameObject_;
    if (component.enabledCalled_) {
        component.enabledCalled_ = false;
        component.OnDisable();
    }
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (behaviour) sequences_.StopAllOf(*behaviour);
    if (component.awoken_) component.OnDestroy();
    if (behaviour) {
        sequences_.StopAllOf(*behaviour);
        DelayedCalls::Current().CancelAllOf(*behaviour);
    }
    component.dead_ = true;
    component.ReleaseId();
    componentsDied_ = true;
    objectsWithDeadComponents_.emplace_back(object);
}

// Builds nest, and each call needs its EndBuild(); until the outermost one, the new objects stay
// inert.
void World::BeginBuild() {
    ++buildDepth_;
}

void World::EndBuild() {
    assert(buildDepth_ > 0);
    if (--buildDepth_ > 0) return;
    // An Awake below may build more: each call uses its own stretch of the buffer.
    const std::size_t first = activating_.size();
    // The flags come off the whole batch before the first Awake(), so a callback finds the copy's
    // other objects out of the building state.
    for (GameObject* object : building_) {
        object->building_ = false;
        activating_.emplace_back(object);
    }
    building_.clear();
    const std::size_t end = activating_.size();
    for (std::size_t i = first; i < end; ++i) {
        // Copied, because an Awake() that builds more can grow the buffer and move its elements.
        // The test below covers an object destroyed or switched off by an earlier Awake().
        const Ref<GameObject> object = activating_[i];
        if (object && object->activeInHierarchy_ && !object->dying_) ActivateComponents(*object);
    }
    activating_.resize(first);
}

void World::RunStarts() {
    // Behaviours created by a Start start in the same pass, still before any Update. Started
    // ones stay in place until the pass ends, so a behaviour enabled meanwhile finds its place.
    for (std::size_t i = 0; i < starting_.size(); ++i) {
        Behaviour* behaviour = starting_[i];
        // A disabled behaviour is passed over but stays queued for a later pass. So does an older
        // one inserted before the current index by a Start(); the entry that shifts up is met
        // again and skipped as started.
        if (behaviour->started_ || behaviour->dead_ || !behaviour->enabledCalled_ ||
            behaviour->IsDestroyed() || behaviour->gameObject().markedForDestroy_) {
            continue;
        }
        behaviour->waitingToStart_ = false;
        behaviour->started_ = true;
        behaviour->Start();
    }
    std::erase_if(starting_, [](const Behaviour* behaviour) {
        return behaviour->started_ || behaviour->dead_;
    });
}

void World::RunFixedUpdates() {
    RunHook<&Behaviour::FixedUpdate>(fixedUpdating_);
}
void World::RunUpdates() {
    RunHook<&Behaviour::Update>(updating_);
}
void World::RunLateUpdates() {
    RunHook<&Behaviour::LateUpdate>(lateUpdating_);
}

// Must run outside the hook passes, since it ends by freeing memory. Objects go before components,
// so a component marked by an object's OnDestroy() is still handled in this call.
void World::RunEndOfFrameDestructions() {
    for (std::size_t i = 0; i < delayedDestroys_.size();) {
        DelayedDestroy& delayed = delayedDestroys_[i];
        if (Time::time() + kTimeTolerance < delayed.dueTime) {
            ++i;
            continue;
        }
        // Copied and erased before destroying, since a callback may add delayed entries and move
        // the list. The index stays, because the next entry has slid into its place.
        const DelayedDestroy due = delayed;
        delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
        if (due.object) DestroyNow(*due.object);
        if (due.component) DestroyComponentNow(*due.component);
    }
    // Destructions asked for by OnDestroy run in the same pass.
    for (std::size_t i = 0; i < markedObjects_.size(); ++i) {
        if (GameObject* object = markedObjects_[i].get()) DestroyNow(*object);
    }
    markedObjects_.clear();
    for (std::size_t i = 0; i < markedComponents_.size(); ++i) {
        if (Component* component = markedComponents_[i].get()) DestroyComponentNow(*component);
    }
    markedComponents_.clear();
    FreeTheDead();
}

// Raw pointers to dead behaviours must leave the lists before their owners are freed. When nothing
// died since the last call, the flag saves the search.
void World::FreeTheDead() {
    if (!componentsDied_) return;
    componentsDied_ = false;
    auto dead = [](const Behaviour* behaviour) { return behaviour && behaviour->dead_; };
    for (auto* list : {&starting_, &updating_, &fixedUpdating_, &lateUpdating_}) {
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
    }
    for (const Ref<GameObject>& object : objectsWithDeadComponents_) {
        if (!object) continue;
        auto& components = object->components_;
        components.erase(std::remove_if(components.begin(), components.end(),
                                        [](const auto& component) { return component->dead_; }),
                         components.end());
    }
    objectsWithDeadComponents_.clear();
    for (auto& object : deadObjects_) {
        // The child list is rescued first: clearing components_ frees the transform that holds it.
        // The emptied lists keep their capacity for CreateObject() to reuse.
        object->transform_->children_.clear();
        spareChildLists_.push_back(std::move(object->transform_->children_));
        object->components_.clear();
        spareComponentLists_.push_back(std::move(object->components_));
        object->name_.clear();
        spareNames_.push_back(std::move(object->name_));
    }
    deadObjects_.clear();
}

void World::ClearScene() {
    // A kept object under a transient parent leaves it first, keeping its pose.
    std::vector<Ref<GameObject>> keptBelowRoot;
    // Gathered before any move, because SetParent() can run callbacks that change objects_.
    for (const auto& object : objects_) {
        if (object->persistent_ && object->transform_->parent_)
            keptBelowRoot.emplace_back(object.get());
    }
    for (const Ref<GameObject>& object : keptBelowRoot) {
        // An object whose root is kept stays put, as that whole tree survives.
        if (object && !object->transform_->root().gameObject().persistent_) {
            object->transform_->SetParent(nullptr, true);
        }
    }
    std::vector<Ref<GameObject>> transient;
    for (Transform* root : roots_) {
        if (!root->gameObject().persistent_) transient.emplace_back(&root->gameObject());
    }
    // DestroyNow() edits roots_, hence the separate list; an earlier OnDestroy() may also have
    // destroyed a root still waiting in it. Memory is freed later, by FreeTheDead().
    for (const Ref<GameObject>& object : transient) {
        if (object) DestroyNow(*object);
    }
}

}  // namespace lf
