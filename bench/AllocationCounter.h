#pragma once

// Counts every heap allocation of the benchmark program, so a steady frame can show it makes
// none: the C allocator's entry points are replaced, so the libraries' own allocations (Bullet,
// SQLite, SDL) count as well as the program's `new`. Include from exactly one file of a
// benchmark executable.

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string_view>

namespace bench {
inline std::atomic<long long> allocations{0};
// While set, each allocation also writes its call stack to standard error (addresses that
// addr2line turns into lines), to find where a steady frame still allocates.
inline std::atomic<bool> tracing{false};
inline thread_local bool writingTrace = false;

inline void TraceAllocation() {
    if (writingTrace) return;  // the first backtrace() loads a library, which allocates
    writingTrace = true;
    void* frames[32];
    const int count = backtrace(frames, 32);
    static constexpr char kHeader[] = "== allocation\n";
    (void)!write(STDERR_FILENO, kHeader, sizeof kHeader - 1);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    writingTrace = false;
}

inline void CountAllocation() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (tracing.load(std::memory_order_relaxed)) TraceAllocation();
}

// Tracing when the environment asks for it, with BENCH_TRACE_ALLOCATIONS=1.
inline bool TracingWanted() {
    const char* wanted = std::getenv("BENCH_TRACE_ALLOCATIONS");
    return wanted && std::string_view(wanted) == "1";
}
}  // namespace bench

// glibc's own allocator under its internal names.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);

void* malloc(std::size_t size) {
    bench::CountAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    bench::CountAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
    bench::CountAllocation();
    return __libc_realloc(pointer, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    bench::CountAllocation();
    return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    bench::CountAllocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    bench::CountAllocation();
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : 12;  // ENOMEM
}
void free(void* pointer) {
    __libc_free(pointer);
}
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
