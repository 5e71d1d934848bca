#pragma once

#include <cstddef>

namespace lf {

// Memory for engine things that are made and destroyed in steady play (coroutine frames,
// scene objects, components): freed blocks are kept by size and handed out again, so a
// rocket fired every few seconds costs no allocation. Main thread only. Under
// AddressSanitizer every block is its own allocation, so a stale pointer is still caught.
class BlockPool {
  public:
    static void* Take(std::size_t size);
    static void GiveBack(void* block, std::size_t size) noexcept;
    // Keeps `count` blocks of `size` free, so that many made at once in play cost no growth.
    static void Reserve(std::size_t size, std::size_t count);
};

// Heap allocations that the engine's pools made to hold more at once than ever before: growth,
// which a measurement tells apart from an allocation made anew each frame. Main thread only.
std::size_t PoolGrowths();
void CountPoolGrowths(std::size_t allocations = 1);

// For the containers and shared values such objects make as they start (a particle pool, a
// renderer's own material).
template <class T>
struct BlockAllocator {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "blocks have default alignment");
    using value_type = T;

    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) { return static_cast<T*>(BlockPool::Take(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) noexcept {
        BlockPool::GiveBack(block, count * sizeof(T));
    }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace lf
