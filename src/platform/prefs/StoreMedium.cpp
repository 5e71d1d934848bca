/*
 * Names SQLite's write-ahead log as the journal; persisting does nothing.
 */
#include "platform/prefs/StoreMedium.h"

namespace lf {

const char* StoreJournalMode() {
    return "wal";
}

void PersistStoreFiles() {}

}  // namespace lf
