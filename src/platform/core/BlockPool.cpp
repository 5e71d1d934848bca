#include "platform/core/BlockPool.h"

#include <new>

namespace lf {

#if defined(__SANITIZE_ADDRESS__)
void* BlockPool::Take(std::size_t size) {
    return ::operator new(size);
}

void BlockPool::GiveBack(void* block, std::size_t) noexcept {
    ::operator delete(block);
}
#else
namespace {
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 128;  // blocks up to 8 KiB are kept

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock*& FreeList(std::size_t sizeClass) {
    static FreeBlock* lists[kClasses] = {};
    return lists[sizeClass];
}

std::size_t SizeClass(std::size_t size) {
    return (size + kGrain - 1) / kGrain;
}
}  // namespace

void* BlockPool::Take(std::size_t size) {
    const std::size_t sizeClass = SizeClass(size);
    if (sizeClass >= kClasses) return ::operator new(size);
    FreeBlock*& list = FreeList(sizeClass);
    if (!list) return ::operator new(sizeClass* kGrain);
    FreeBlock* block = list;
    list = block->next;
    return block;
}

void BlockPool::GiveBack(void* block, std::size_t size) noexcept {
    if (!block) return;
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
