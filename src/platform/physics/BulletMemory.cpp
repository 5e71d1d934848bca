#include "platform/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>
#include <malloc.h>

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/core/BlockPool.h"

namespace lf {

namespace {

constexpr std::size_t kGrain = 16;
// Bigger blocks are the world's own pools, made once with it. Its arrays, such as the table of
// overlapping pairs, are kept when they grow, so a miss is always more out at once than ever.
constexpr std::size_t kLargestKept = 64 * 1024;
constexpr std::size_t kClasses = kLargestKept / kGrain + 1;

struct FreeBlock {
    FreeBlock* next;
};

// Kept blocks by size in grains; a block sits in the largest class it can hold.
FreeBlock* kept[kClasses] = {};
bool installed = false;

void* Allocate(std::size_t size) {
    const std::size_t grains = (size + kGrain - 1) / kGrain;
    if (grains >= kClasses) return std::calloc(size, 1);
    if (FreeBlock* block = kept[grains]) {
        kept[grains] = block->next;
        // Bullet's own allocator hands out cleared memory.
        std::memset(block, 0, grains * kGrain);
        return block;
    }
    CountPoolGrowths();
    return std::calloc(grains * kGrain, 1);
}

void Release(void* pointer) {
    if (!pointer) return;
    // The usable size also places blocks that Bullet took before these were installed.
    const std::size_t grains = malloc_usable_size(pointer) / kGrain;
    if (grains == 0 || grains >= kClasses) {
        std::free(pointer);
        return;
    }
    auto* block = static_cast<FreeBlock*>(pointer);
    block->next = kept[grains];
    kept[grains] = block;
}

}  // namespace

BulletMemory::BulletMemory() {
    assert(!installed && "one Bullet memory at a time");
    installed = true;
    btAlignedAllocSetCustom(Allocate, Release);
}

BulletMemory::~BulletMemory() {
    // Blocks still held are plain heap blocks, so Bullet's own allocator frees them later.
    btAlignedAllocSetCustom(nullptr, nullptr);
    for (FreeBlock*& head : kept) {
        while (head) std::free(std::exchange(head, head->next));
    }
    installed = false;
}

}  // namespace lf
