#pragma once

namespace lf {

// Gives SQLite a memory source that keeps freed blocks for reuse, so that once the store has
// done each kind of write once, writing again allocates nothing: the SQLite of the system is
// built without its own small-block allocator, and every statement run would allocate about
// five times. Takes effect only before SQLite's first use in the process; true when in use.
bool UseSqliteMemoryPool();

}  // namespace lf
