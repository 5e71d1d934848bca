#include "platform/prefs/SqliteMemory.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace lf {

namespace {

// Blocks of 64 B to 64 KiB, in powers of two; larger ones come from the system each time.
constexpr int kSmallestShift = 6;
constexpr int kClasses = 11;
// Beyond this many bytes kept free (after an integrity check of a large file, say), freed
// blocks go back to the system.
constexpr std::size_t kMostKeptBytes = 1 << 20;

// In front of every block; 16 bytes keep the block as aligned as malloc's.
struct alignas(16) Header {
    std::uint32_t sizeClass;  // kClasses for a block from the system
    std::uint64_t size;       // the usable bytes
};

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;
    FreeBlock* free[kClasses] = {};
    std::size_t keptBytes = 0;
};

// Never destroyed: a store closed by a static destructor at exit still gives its memory back.
Pool& ThePool() {
    static Pool* const pool = new Pool;
    return *pool;
}

std::uint32_t ClassOf(std::size_t size) {
    std::uint32_t sizeClass = 0;
    while (sizeClass < kClasses && (std::size_t{1} << (sizeClass + kSmallestShift)) < size) {
        ++sizeClass;
    }
    return sizeClass;
}

std::size_t ClassSize(std::uint32_t sizeClass) {
    return std::size_t{1} << (sizeClass + kSmallestShift);
}

Header* HeaderOf(void* block) {
    return static_cast<Header*>(block) - 1;
}

void* Allocate(int requested) {
    if (requested <= 0) return nullptr;
    const std::uint32_t sizeClass = ClassOf(static_cast<std::size_t>(requested));
    const std::size_t size =
        sizeClass < kClasses ? ClassSize(sizeClass) : static_cast<std::size_t>(requested);
    if (sizeClass < kClasses) {
        Pool& pool = ThePool();
        std::lock_guard lock(pool.mutex);
        if (FreeBlock* reused = pool.free[sizeClass]) {
            pool.free[sizeClass] = reused->next;
            pool.keptBytes -= size;
            return reused;
        }
    }
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!header) return nullptr;
    header->sizeClass = sizeClass;
    header->size = size;
    return header + 1;
}

void Release(void* block) {
    if (!block) return;
    Header* header = HeaderOf(block);
    if (header->sizeClass < kClasses) {
        Pool& pool = ThePool();
        std::lock_guard lock(pool.mutex);
        if (pool.keptBytes + header->size <= kMostKeptBytes) {
            auto* kept = static_cast<FreeBlock*>(block);
            kept->next = pool.free[header->sizeClass];
            pool.free[header->sizeClass] = kept;
            pool.keptBytes += header->size;
            return;
        }
    }
    std::free(header);
}

int UsableSize(void* block) {
    return block ? static_cast<int>(HeaderOf(block)->size) : 0;
}

void* Resize(void* block, int requested) {
    if (!block) return Allocate(requested);
    const std::size_t size = HeaderOf(block)->size;
    if (requested > 0 && static_cast<std::size_t>(requested) <= size) return block;
    void* moved = Allocate(requested);
    if (!moved) return nullptr;
    std::memcpy(moved, block, std::min(size, static_cast<std::size_t>(requested)));
    Release(block);
    return moved;
}

int RoundUp(int requested) {
    const std::uint32_t sizeClass = ClassOf(static_cast<std::size_t>(requested));
    return sizeClass < kClasses ? static_cast<int>(ClassSize(sizeClass)) : requested;
}

int Start(void*) {
    return SQLITE_OK;
}
void Stop(void*) {}

}  // namespace

bool UseSqliteMemoryPool() {
    static const bool inUse = [] {
        static sqlite3_mem_methods methods{Allocate, Release, Resize, UsableSize,
                                           RoundUp,  Start,   Stop,   nullptr};
        return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
    }();
    return inUse;
}

}  // namespace lf
