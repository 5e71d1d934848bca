/*
 * Hands out memory from free lists, one for each multiple of 64 bytes; a list that runs dry is
 * refilled from a slab cut into blocks. Slabs are never freed, so the pool stays at its peak size.
 * Larger sizes, and every size under AddressSanitizer, go straight to the heap.
 */
#include "platform/core/BlockPool.h"

#include <algorithm>
#include <new>

namespace lf {

namespace {
std::size_t poolGrowths = 0;
}  // namespace

std::size_t PoolGrowths() {
    return poolGrowths;
}

void CountPoolGrowths(std::size_t allocations) {
    poolGrowths += allocations;
}

#if defined(__SANITIZE_ADDRESS__)
void* BlockPool::Take(std::size_t size) {
    return ::operator new(size);
}

void BlockPool::GiveBack(void* block, std::size_t) noexcept {
    ::operator delete(block);
}

void BlockPool::Reserve(std::size_t, std::size_t) {}
#else
namespace {
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 128;  // blocks up to 8 KiB are kept
constexpr std::size_t kRefillBytes = 16 * 1024;
constexpr std::size_t kFewestPerRefill = 4;

// The link lies in the free block's own memory, so the lists need no extra space.
struct FreeBlock {
    FreeBlock* next;
};

FreeBlock*& FreeList(std::size_t sizeClass) {
    static FreeBlock* lists[kClasses] = {};
    return lists[sizeClass];
}

// Rounds up: 100 bytes gives (100 + 63) / 64 = 2, a block of 128.
std::size_t SizeClass(std::size_t size) {
    return (size + kGrain - 1) / kGrain;
}
// A new peak of one size costs one allocation for several blocks, not one for each.
void Refill(FreeBlock*& list, std::size_t blockSize, std::size_t fewest = kFewestPerRefill) {
    // Blocks of 64 bytes come 256 at a time; 16 KiB holds only 2 blocks of 8128, so there the
    // minimum of 4 applies.
    const std::size_t count = std::max(fewest, kRefillBytes / blockSize);
    auto* slab = static_cast<unsigned char*>(::operator new(count* blockSize));
    CountPoolGrowths();
    for (std::size_t i = 0; i < count; ++i) {
        auto* block = reinterpret_cast<FreeBlock*>(slab + i * blockSize);
        block->next = list;
        list = block;
    }
}
}  // namespace

void* BlockPool::Take(std::size_t size) {
    const std::size_t sizeClass = SizeClass(size);
    if (sizeClass >= kClasses) return ::operator new(size);
    FreeBlock*& list = FreeList(sizeClass);
    if (!list) Refill(list, sizeClass * kGrain);
    FreeBlock* block = list;
    list = block->next;
    return block;
}

void BlockPool::Reserve(std::size_t size, std::size_t count) {
    const std::size_t sizeClass = SizeClass(size);
    if (sizeClass >= kClasses) return;
    FreeBlock*& list = FreeList(sizeClass);
    std::size_t free = 0;
    for (const FreeBlock* block = list; block && free < count; block = block->next) ++free;
    if (free < count) Refill(list, sizeClass * kGrain, count - free);
}

void BlockPool::GiveBack(void* block, std::size_t size) noexcept {
    if (!block) return;
    // The size must be the one given to Take: it alone picks the list, and a larger one would
    // later hand this block out as bigger than it is.
    const std::size_t sizeClass = SizeClass(size);
    if (sizeClass >= kClasses) {
        ::operator delete(block);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = FreeList(sizeClass);
    FreeList(sizeClass) = freed;
}
#endif

}  // namespace lf
