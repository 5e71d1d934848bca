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
};

}  // namespace lf
