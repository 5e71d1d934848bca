#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace lf {

// The three ways a manager reaches its single instance. Each is called from the manager's
// Awake with its slot in the scene context (`SceneInstance<T>()`); a reference reads empty
// once its instance is destroyed.
//
// Reaching an instance: a manager that a scene may lack is reached through a check
// (`if (T* t = T::Instance())`), and what needs it is skipped without it; a manager that the
// scene promises is reached directly, since a scene without it is broken. Each manager says
// which it is beside its `Instance()`.

enum class DuplicateRemoval { AtOnce, AtEndOfFrame };

// The first instance stays for the whole world and survives scene loads; a newcomer
// destroys its own object. Returns true when `self` is the instance.
template <class T>
bool KeepFirstInstance(Ref<T>& instance, T& self,
                       DuplicateRemoval removal = DuplicateRemoval::AtOnce) {
    if (instance && instance.get() != &self) {
        if (removal == DuplicateRemoval::AtOnce) {
            DestroyImmediate(self.gameObject());
        } else {
            Destroy(self.gameObject());
        }
        return false;
    }
    instance = &self;
    KeepAcrossScenes(self.gameObject());
    return true;
}

enum class SceneLoads { Survive, EndWithScene };

// The newest instance replaces the older one, whose object is destroyed at once.
template <class T>
void ReplaceOlderInstance(Ref<T>& instance, T& self, SceneLoads loads) {
    if (instance && instance.get() != &self) DestroyImmediate(instance->gameObject());
    instance = &self;
    if (loads == SceneLoads::Survive) KeepAcrossScenes(self.gameObject());
}

// The last instance created simply takes the place.
template <class T>
void TakeInstance(Ref<T>& instance, T& self) {
    instance = &self;
}

}  // namespace lf
