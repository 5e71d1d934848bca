#pragma once

namespace lf {

// Bullet allocates and frees the same small blocks over and over as objects enter and leave
// the world (broadphase proxies, tree nodes, shapes). While one of these exists, the blocks
// Bullet frees are kept and handed out again, so pooled objects come and go without touching
// the heap. One at a time, on the thread that runs the physics.
class BulletMemory {
  public:
    BulletMemory();
    ~BulletMemory();
    BulletMemory(const BulletMemory&) = delete;
    BulletMemory& operator=(const BulletMemory&) = delete;
};

}  // namespace lf
