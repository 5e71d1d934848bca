#pragma once

namespace lf {

// Where the saved game's file lives differs by target. SQLite's name of the journal the store
// keeps: a write-ahead log on the desktop; a browser has no shared memory for one.
const char* StoreJournalMode();
// After a save: the browser's copy of the files goes to its persistent storage. Nothing to do
// on the desktop, whose commits are on the disk already.
void PersistStoreFiles();

}  // namespace lf
