#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/prefs/Preferences.h"
#include "platform/prefs/SqliteMemory.h"

namespace lf {
namespace {

namespace fs = std::filesystem;

// The pool can only be set up before SQLite's first use; a process that ran other tests first
// may have used it already.
void RequirePool() {
    if (!UseSqliteMemoryPool()) GTEST_SKIP() << "SQLite was set up before in this process";
}

TEST(SqliteMemory, BlocksKeepTheirBytesAsTheyGrowAndShrink) {
    RequirePool();
    for (const int start : {1, 100, 5000, 70000}) {
        auto* bytes = static_cast<unsigned char*>(sqlite3_malloc(start));
        ASSERT_NE(bytes, nullptr);
        ASSERT_GE(sqlite3_msize(bytes), static_cast<sqlite3_uint64>(start));
        for (int i = 0; i < start; ++i) bytes[i] = static_cast<unsigned char>(i * 7);
        for (const int size : {start * 3, start + 1, 200000, start}) {
            bytes = static_cast<unsigned char*>(sqlite3_realloc(bytes, size));
            ASSERT_NE(bytes, nullptr);
            ASSERT_GE(sqlite3_msize(bytes), static_cast<sqlite3_uint64>(size));
            for (int i = 0; i < start; ++i) {
                ASSERT_EQ(bytes[i], static_cast<unsigned char>(i * 7)) << start << " -> " << size;
            }
        }
        sqlite3_free(bytes);
    }
}

TEST(SqliteMemory, AStoreWrittenThroughThePoolReadsBackAfterReopening) {
    RequirePool();
    std::string pattern = (fs::temp_directory_path() / "lanefire-pool-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path file = PrefsFileIn(pattern);
    {
        auto store = PrefsStore::Open(file);
        // Past the automatic checkpoint, so pages move between the WAL and the file.
        for (int score = 1; score <= 2500; ++score) store->SetInt("HIGHSCORE", score);
        store->SetString("text", std::string(9000, 'x'));
    }
    auto reopened = PrefsStore::Open(file);
    EXPECT_EQ(reopened->GetInt("HIGHSCORE"), 2500);
    EXPECT_EQ(reopened->GetString("text"), std::string(9000, 'x'));
    reopened.reset();
    fs::remove_all(pattern);
}

}  // namespace
}  // namespace lf
