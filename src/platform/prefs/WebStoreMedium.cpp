#include <emscripten.h>

#include "platform/prefs/StoreMedium.h"

namespace lf {

// The page's file system lives in memory: a journal deleted after each commit is enough.
const char* StoreJournalMode() {
    return "truncate";
}

// The page copies the files to IndexedDB, one copy at a time, the latest last.
void PersistStoreFiles() {
    EM_ASM({
        if (Module.lanefirePersist) Module.lanefirePersist();
    });
}

}  // namespace lf
