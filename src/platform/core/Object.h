#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/core/BlockPool.h"

namespace lf {

// Names a live engine object. Once the object is destroyed its slot's generation moves on,
// so every id that named it reads as dead; slots are reused with a fresh generation.
struct ObjectId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 never names an object

    bool operator==(const ObjectId&) const = default;
};

class ObjectRegistry {
  public:
    static ObjectId Register();
    static void Release(ObjectId id);
    static bool IsAlive(ObjectId id) {
        return id.generation != 0 && id.slot < generations_.size() &&
               generations_[id.slot] == id.generation;
    }

  private:
    static inline std::vector<std::uint32_t> generations_;
    static inline std::vector<std::uint32_t> freeSlots_;
};

// Base of everything that a checked reference may name: objects and their components.
class Object {
  public:
    Object() : id_(ObjectRegistry::Register()) {}
    virtual ~Object() { ReleaseId(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects and components come and go in steady play, so their memory is reused.
    static void* operator new(std::size_t size) { return BlockPool::Take(size); }
    static void operator delete(void* object, std::size_t size) noexcept {
        BlockPool::GiveBack(object, size);
    }

    ObjectId id() const { return id_; }
    // False once destroyed (at once, or at the end of the frame of a Destroy call).
    bool IsAlive() const { return ObjectRegistry::IsAlive(id_); }

  protected:
    // Makes every reference to this object read empty; the memory may live a little longer.
    void ReleaseId() {
        if (id_.generation != 0) ObjectRegistry::Release(id_);
        id_ = {};
    }

  private:
    ObjectId id_;
};

// A checked reference: reads empty once its target is destroyed, so `if (ref)` is the test
// for "it exists".
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), id_(target ? target->id() : ObjectId{}) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return ObjectRegistry::IsAlive(id_) ? target_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    T* target_ = nullptr;
    ObjectId id_;
};

}  // namespace lf
