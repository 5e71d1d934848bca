/*
 * Checks that a SQLite-backed key/value store keeps its values when a process is killed, a disk
 * fills up, a file is damaged or a folder is read-only. The usual path is to prepare a file
 * through PrefsStore, through raw SQL or by editing bytes, then open a new store on it and compare
 * values, log lines and files moved aside. PrefsFileTest supplies a private folder, and the
 * wrong-type, damage, salvage and permission fixtures build on it. Deaths and full disks are
 * produced in forked children or under a process-wide file size limit, and children report back
 * through a pipe, a signal or an exit status. A store has to be closed or saved before its main
 * file is examined alone, since recent writes may still be only in the -wal file.
 */
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <variant>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/Preferences.h"

namespace lf {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Reads in binary until the stream ends, so NUL bytes are kept. A file that cannot be opened gives
// an empty string rather than a failure.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
    // The temporary stream truncates the file and closes at the end of this statement, so the
    // bytes can be read back as soon as the function returns. The explicit size lets NUL bytes
    // through.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Runs SQL on the file behind the store's back, to leave tables or values there that the store
// would not write itself. sqlite3_open creates a missing file, so this also makes databases from
// nothing. No store should be open on the file meanwhile.
void RawExec(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
}

// Compares representations, because == calls -0.0f and 0.0f equal and would hide a lost sign.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class PrefsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lanefire-prefs-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer, and pattern holds the real folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Only the path is set here; the file does not exist until a test writes it or opens a
        // store on it.
        file_ = PrefsFileIn(dir_);
    }
    void TearDown() override {
        // The error_code overload reports trouble instead of throwing, so a failed cleanup does
        // not fail the test.
        std::error_code error;
        fs::remove_all(dir_, error);
    }

    // Files the store moved aside, without their -wal/-shm companions.
    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> moved;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") &&
                !name.ends_with("-shm")) {
                moved.push_back(entry.path());
            }
        }
        // Directory iteration has no defined order, so sorting makes the result repeatable. The
        // order is by name and need not be the order in which the files were moved.
        std::sort(moved.begin(), moved.end());
        return moved;
    }

    fs::path Sidecar(const fs::path& file, const char* suffix) const {
        // Appends to the whole file name, so "prefs.sqlite" and "-wal" give "prefs.sqlite-wal";
        // the / operator would make a child path instead. An empty suffix gives the file itself.
        return fs::path(file.string() + suffix);
    }

    fs::path dir_;
    fs::path file_;
};

using Stored = std::variant<int, float, std::string>;

struct Entry {
    std::string key;
    Stored value;
};

TEST_F(PrefsFileTest, AwkwardKeysAndValuesSurviveReopenWithTheirTypes) {
    const std::string injection = "'; DROP TABLE prefs; --";
    // Strings with a NUL inside need an explicit length: "nul\0key" is 3 + 1 + 3 = 7 bytes, and
    // without the 7 the key would end at "nul". The floats include 3.0, which must not come back
    // as an integer, and the extremes of the type.
    const std::vector<Entry> entries = {
        {"plain", 42},
        {"with space", INT_MIN},
        {"quote'd \"twice\"", INT_MAX},
        {injection, std::string("still here")},
        {"ключ 🚗", std::string("значение 🏁")},
        {"", std::string("empty key")},
        {"empty value", std::string()},
        {std::string("nul\0key", 7), std::string("nul\0value", 9)},
        {"\xff\xfe not utf-8", std::string("\x80\x81")},
        {"sql in value", injection},
        {"whole float", 3.0f},
        {"negative zero", -0.0f},
        {"largest float", FLT_MAX},
        {"tiniest float", std::numeric_limits<float>::denorm_min()},
        {"infinity", -std::numeric_limits<float>::infinity()},
        {"type changed", 7},
    };
    {
        auto store = PrefsStore::Open(file_);
        ASSERT_EQ(store->File(), file_);
        // The loop below sets this key to the integer 7, so the reopened file must show that a set
        // replaces the stored type along with the value.
        store->SetString("type changed", "was text");
        for (const Entry& entry : entries) {
            // A default string_view has no data pointer, which must still mean the empty key.
            const std::string_view key = entry.key.empty() ? std::string_view() : entry.key;
            std::visit(
                [&](const auto& value) {
                    using T = std::decay_t<decltype(value)>;
                    // The setter is picked by the type the variant holds, with no conversion
                    // between int and float on the way.
                    if constexpr (std::is_same_v<T, int>) store->SetInt(key, value);
                    if constexpr (std::is_same_v<T, float>) store->SetFloat(key, value);
                    if constexpr (std::is_same_v<T, std::string>) store->SetString(key, value);
                },
                entry.value);
        }
    }
    // The block above has closed the store, and SQLite removes the -wal file when the last
    // connection closes after a full checkpoint.
    EXPECT_FALSE(fs::exists(Sidecar(file_, "-wal"))) << "closing should checkpoint the WAL";

    // Capturing starts before the reopen, so a complaint made while opening also counts against
    // the final check for an empty log.
    LogCapture log;
    auto store = PrefsStore::Open(file_);
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.key);
        EXPECT_TRUE(store->HasKey(entry.key));
        if (const int* number = std::get_if<int>(&entry.value)) {
            EXPECT_EQ(store->GetInt(entry.key, -1), *number);
        } else if (const float* number = std::get_if<float>(&entry.value)) {
            EXPECT_TRUE(SameBits(store->GetFloat(entry.key, -1.0f), *number));
        } else {
            // The default differs from every stored string, so an empty stored value can be told
            // from a missing key.
            EXPECT_EQ(store->GetString(entry.key, "default"), std::get<std::string>(entry.value));
        }
    }
    EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(PrefsFileTest, DeleteKeyAndDeleteAllReachTheFile) {
    {
        auto store = PrefsStore::Open(file_);
        store->SetInt("kept", 1);
        store->SetInt("deleted", 2);
        store->DeleteKey("deleted");
        // Deleting a key that does not exist must do no harm to the others, which the next block
        // checks by reopening.
        store->DeleteKey("never set");
        EXPECT_FALSE(store->HasKey("deleted"));
        EXPECT_EQ(store->GetInt("deleted", -1), -1);
    }
    {
        auto store = PrefsStore::Open(file_);
        EXPECT_TRUE(store->HasKey("kept"));
        EXPECT_FALSE(store->HasKey("deleted"));
        // Clearing has to work on rows loaded from an earlier session, and the two blocks after
        // this check that it reached the file and that the cleared store still takes new values.
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("kept"));
    }
    {
        auto store = PrefsStore::Open(file_);
        EXPECT_FALSE(store->HasKey("kept"));
        store->SetString("after", "clear");
    }
    EXPECT_EQ(PrefsStore::Open(file_)->GetString("after"), "clear");
}

enum class Read { Int, Float, String };

// One mismatched read: the key, the type asked for, and the exact warning text expected.
struct WrongRead {
    const char* key;
    Read read;
    const char* warning;
};

// Adds a store whose values do not fit the type they are read as, and a read that passes only if
// the default comes back.
class PrefsWrongTypeTest : public PrefsFileTest {
  protected:
    // Values the store wrote itself, then values another program could have left in the file.
    std::unique_ptr<PrefsStore> OpenWithMixedValues() {
        {
            auto store = PrefsStore::Open(file_);
            store->SetInt("int", 5);
            store->SetFloat("float", 1.5f);
            store->SetFloat("whole float", 2.0f);
            store->SetString("text", "hello");
            store->SetString("numeric text", "42");
        }
        // The store is closed by now, so these rows are loaded by the reopen below. The integers
        // lie outside -2147483648 to 2147483647, and 1e300 is far above the largest float, about
        // 3.4e38. The INSERT names no columns, so it relies on prefs having exactly two.
        RawExec(file_,
                "INSERT INTO prefs VALUES ('too big', 5000000000), ('too small', -3000000000),"
                " ('huge', 1e300), ('blob', x'0102'), ('null', NULL)");
        return PrefsStore::Open(file_);
    }

    // The defaults -7, -7.5 and "fallback" match nothing OpenWithMixedValues stores, so getting
    // one back proves that the stored value was not converted.
    static void DoRead(const PrefsStore& store, const WrongRead& row) {
        switch (row.read) {
            case Read::Int:
                EXPECT_EQ(store.GetInt(row.key, -7), -7);
                break;
            case Read::Float:
                EXPECT_EQ(store.GetFloat(row.key, -7.5f), -7.5f);
                break;
            case Read::String:
                EXPECT_EQ(store.GetString(row.key, "fallback"), "fallback");
                break;
        }
    }
};

TEST_F(PrefsWrongTypeTest, ReadsOfTheWrongTypeGiveTheDefaultAndWarnOnce) {
    // No conversion is made even where one looks harmless: 2.0 is not read as 2, nor "42" as 42.
    // Some keys appear twice with different types, such as "text" as Int and later as Float, and
    // each row expects its own warning from the same store. So warning once applies to a key and a
    // requested type together, not to the key alone.
    const WrongRead rows[] = {
        {"float", Read::Int,
         "Preference \"float\" holds a float, not an integer; using the default"},
        {"whole float", Read::Int,
         "Preference \"whole float\" holds a float, not an integer; using the default"},
        {"text", Read::Int,
         "Preference \"text\" holds a string, not an integer; using the default"},
        {"numeric text", Read::Int,
         "Preference \"numeric text\" holds a string, not an integer; using the default"},
        {"too big", Read::Int,
         "Preference \"too big\" holds the integer 5000000000, outside the 32-bit range; using "
         "the default"},
        {"too small", Read::Int,
         "Preference \"too small\" holds the integer -3000000000, outside the 32-bit range; using "
         "the default"},
        {"int", Read::Float, "Preference \"int\" holds an integer, not a float; using the default"},
        {"text", Read::Float, "Preference \"text\" holds a string, not a float; using the default"},
        {"huge", Read::Float,
         "Preference \"huge\" holds the float 1e+300, outside the float range; using the default"},
        {"int", Read::String,
         "Preference \"int\" holds an integer, not a string; using the default"},
        {"float", Read::String,
         "Preference \"float\" holds a float, not a string; using the default"},
        {"blob", Read::String, "Preference \"blob\" holds a blob, not a string; using the default"},
        {"null", Read::Int, "Preference \"null\" holds a null, not an integer; using the default"},
    };
    auto store = OpenWithMixedValues();
    for (const WrongRead& row : rows) {
        SCOPED_TRACE(row.warning);
        // A new capture for each row keeps earlier warnings out; the two reads that follow must
        // then leave exactly one line.
        LogCapture log;
        DoRead(*store, row);
        DoRead(*store, row);
        EXPECT_THAT(log.Texts(LogLevel::Warning), ElementsAre(row.warning));
    }
}

TEST_F(PrefsWrongTypeTest, AWrongReadWarnsAgainOnceTheKeyIsSetAgain) {
    auto store = OpenWithMixedValues();
    LogCapture log;
    EXPECT_EQ(store->GetInt("float", -1), -1);
    // The new value is a float again, so the read is just as wrong as before. Setting the key must
    // still clear the memory of having warned, which makes two warnings in all.
    store->SetFloat("float", 9.5f);
    EXPECT_EQ(store->GetInt("float", -1), -1);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
}

TEST_F(PrefsFileTest, NanIsRefusedAndTheOldValueKept) {
    {
        auto store = PrefsStore::Open(file_);
        store->SetFloat("speed", 1.5f);
        LogCapture log;
        // SQLite turns a NaN into NULL when it is bound, so storing it would lose the old 1.5. The
        // value is checked in this session and again after a reopen, since memory and file must
        // both keep it.
        store->SetFloat("speed", std::nanf(""));
        EXPECT_THAT(
            log.Texts(LogLevel::Warning),
            ElementsAre("Preference \"speed\": NaN cannot be stored; keeping the old value"));
        EXPECT_EQ(store->GetFloat("speed"), 1.5f);
    }
    EXPECT_EQ(PrefsStore::Open(file_)->GetFloat("speed"), 1.5f);
}

// Writes many values, tells the parent through `ready` that every set returned, then waits.
[[noreturn]] void WriteThenWaitForKill(const fs::path& file, int ready, int writes) {
    auto store = PrefsStore::Open(file);
    // A store that fell back to memory has an empty File(), and nothing it wrote would survive.
    // Leaving with status 2 lets the parent see an early exit instead of a false loss of data.
    if (store->File() != file) _exit(2);
    for (int i = 0; i < writes; ++i) {
        store->SetInt("unique " + std::to_string(i), i);
        store->SetInt("counter", i);
        store->SetFloat("float", float(i) * 0.5f);
        store->SetString("text", "value " + std::to_string(i));
    }
    // Comes after all the sets, so a missing "unique 0" shows that the very last change was kept
    // too.
    store->DeleteKey("unique 0");
    const char done = 1;
    if (write(ready, &done, 1) != 1) _exit(3);
    // pause returns after a handled signal, hence the loop. The store is never destroyed here, so
    // no checkpoint at close can tidy up before the kill.
    for (;;) pause();
}

TEST_F(PrefsFileTest, EveryReturnedSetSurvivesSigkill) {
    // Well past the store's automatic checkpoints, so some writes were checkpointed.
    constexpr int kWrites = 1500;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(ready[0]);
        WriteThenWaitForKill(file_, ready[1], kWrites);
    }
    // The parent must drop its copy of the write end. Otherwise the read below would block forever
    // if the child died without writing, because the pipe would never report its end.
    close(ready[1]);
    char done = 0;
    const bool signalled = read(ready[0], &done, 1) == 1;
    close(ready[0]);
    // Sent even if the child has already exited; until waitpid collects it, its process id cannot
    // pass to another process. The result of the read is asserted only after the child is reaped,
    // so a failure leaves no child behind.
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(signalled) << "the writer exited early with status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Without a leftover -wal file the reopen would have nothing to recover, and the test would
    // pass without proving anything.
    ASSERT_TRUE(fs::exists(Sidecar(file_, "-wal"))) << "the writer should not have closed";

    LogCapture log;
    auto store = PrefsStore::Open(file_);
    EXPECT_FALSE(store->HasKey("unique 0"));
    for (int i = 1; i < kWrites; ++i) {
        // Stops at the first lost value instead of printing up to 1499 failures.
        ASSERT_EQ(store->GetInt("unique " + std::to_string(i), -1), i);
    }
    // The last round has i = 1499, so the counter is 1499, the float 749.5 and the text "value
    // 1499".
    EXPECT_EQ(store->GetInt("counter", -1), kWrites - 1);
    EXPECT_EQ(store->GetFloat("float", -1.0f), float(kWrites - 1) * 0.5f);
    EXPECT_EQ(store->GetString("text"), "value " + std::to_string(kWrites - 1));
    EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(PrefsFileTest, SaveLeavesEveryValueInTheMainFile) {
    auto store = PrefsStore::Open(file_);
    for (int i = 0; i < 50; ++i) store->SetInt("key " + std::to_string(i), i);
    // The store stays open until the end of the test, so only this call, and not the checkpoint at
    // close, can have moved the values into the main file.
    store->Save();
    // A copy without the WAL shows what the checkpoint (and its fsync) put into the database.
    const fs::path copy = dir_ / "copy.sqlite";
    fs::copy_file(file_, copy);
    EXPECT_EQ(PrefsStore::Open(copy)->GetInt("key 49", -1), 49);
}

// Damaged files, each made by a function that writes it at the given path.
struct Damage {
    const char* name;
    void (*make)(const fs::path& file);
};

// GoogleTest finds this by the argument's type and prints the name in place of the raw bytes of
// the struct. It has to stay in the same namespace as Damage.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

// Writes 300 times 15 characters, 4500 bytes, so the file is longer than one 4096-byte page but
// has no SQLite header.
void Garbage(const fs::path& file) {
    std::string bytes;
    for (int i = 0; i < 300; ++i) bytes += "not a database ";
    WriteBytes(file, bytes);
}

void Truncated(const fs::path& file) {
    {
        auto store = PrefsStore::Open(file);
        for (int i = 0; i < 400; ++i) {
            // The values alone come to 400 * 100 = 40000 bytes, which takes the file past the
            // eight pages asserted below.
            store->SetString("key " + std::to_string(i), std::string(100, char('a' + i % 26)));
        }
    }
    const std::string bytes = ReadBytes(file);
    ASSERT_GT(bytes.size(), 8u * 4096u);
    // The header in the surviving half still gives the old page count, so the file claims pages
    // that are gone.
    WriteBytes(file, std::string_view(bytes).substr(0, bytes.size() / 2));
}

// Only the integrity check sees this: reading every row still works.
void DamagedFreeList(const fs::path& file) {
    {
        auto store = PrefsStore::Open(file);
        for (int i = 0; i < 400; ++i) {
            store->SetString("key " + std::to_string(i), std::string(100, 'x'));
        }
        // Deleting the rows puts their pages on SQLite's list of free pages instead of shrinking
        // the file, and that list is what gets damaged below.
        store->DeleteAll();
        store->SetInt("kept", 1);
    }
    std::string bytes = ReadBytes(file);
    // Goes through uint8_t because char may be signed and bytes from 0x80 up would turn negative;
    // size_t then leaves room for the shift by 24.
    const auto byteAt = [&](std::size_t i) { return std::size_t(std::uint8_t(bytes[i])); };
    // The SQLite header stores its numbers with the high byte first. Bytes 16 and 17 hold the page
    // size, so 0x10 0x00 gives 4096, and bytes 32 to 35 hold the number of the first page of the
    // free list.
    const std::size_t pageSize = byteAt(16) << 8 | byteAt(17);
    const std::size_t firstTrunk =
        byteAt(32) << 24 | byteAt(33) << 16 | byteAt(34) << 8 | byteAt(35);
    // Zero would mean an empty free list, and page 1 holds the header, so either would make this a
    // different kind of damage.
    ASSERT_GT(firstTrunk, 1u);
    ASSERT_LE(firstTrunk * pageSize, bytes.size());
    // Pages are numbered from 1, so with 4096-byte pages a first list page of 5 starts at 4 * 4096
    // = 16384. Only that page is overwritten, and it holds no rows.
    std::fill_n(bytes.begin() + std::ptrdiff_t((firstTrunk - 1) * pageSize), pageSize, '\xff');
    WriteBytes(file, bytes);
}

// One key's bytes changed on disk: every row reads, but the keys are out of order, so an upsert
// of a key that sorts after it misses its row and adds a second one.
void KeysOutOfOrder(const fs::path& file) {
    {
        auto store = PrefsStore::Open(file);
        store->SetInt("HIGHSCORE", 10);
        store->SetInt("MusicPreference", 1);
        store->SetInt("TARVO_COINS", 5);
        store->SetString("UnlockedCharacters", "0");
    }
    std::string bytes = ReadBytes(file);
    const std::size_t at = bytes.find("MusicPreference");
    ASSERT_NE(at, std::string::npos);
    // The name must occur exactly once, so the byte changed below belongs to the row's own key and
    // not to a copy elsewhere in the file.
    ASSERT_EQ(bytes.find("MusicPreference", at + 1), std::string::npos);
    // The row becomes "ZusicPreference" but keeps its place before "TARVO_COINS", although Z sorts
    // after T. The length is unchanged, so nothing else in the page moves.
    bytes[at] = 'Z';
    WriteBytes(file, bytes);
}

void OtherColumns(const fs::path& file) {
    RawExec(file,
            "CREATE TABLE prefs (name TEXT, score INTEGER); INSERT INTO prefs VALUES ('a', 1)");
}

// The column names are right but the declared type is not: INTEGER affinity would make SQLite
// store the text "42" as the integer 42 and 2.0 as 2, so values would lose their types.
void ValueWithAffinity(const fs::path& file) {
    RawExec(file, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER)");
}

// A sound database with no prefs table. The store is expected to treat it as someone else's file
// and move it aside, not add a table to it.
void OtherTables(const fs::path& file) {
    RawExec(file, "CREATE TABLE highscores (name TEXT, score INTEGER)");
}

class PrefsDamageTest : public PrefsFileTest, public ::testing::WithParamInterface<Damage> {};

// Runs once for each kind of damage. The old file must turn up under another name with its bytes
// unchanged, one warning must give that name, and a new store must be working at the original
// path.
TEST_P(PrefsDamageTest, FileIsMovedAsideAndAFreshStoreStarted) {
    GetParam().make(file_);
    // Taken before the store opens the file, as the reference for what was moved.
    const std::string original = ReadBytes(file_);
    {
        LogCapture log;
        auto store = PrefsStore::Open(file_);
        ASSERT_EQ(store->File(), file_);
        const std::vector<fs::path> moved = MovedAside();
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(ReadBytes(moved[0]), original);
        const std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_THAT(warnings[0], HasSubstr("\"" + moved[0].string() + "\""));
        EXPECT_THAT(log.Texts(LogLevel::Error), IsEmpty());
        store->SetInt("fresh", 1);
    }
    // The second opening must be silent, which shows that the damage was dealt with once and the
    // new file is sound.
    LogCapture log;
    EXPECT_EQ(PrefsStore::Open(file_)->GetInt("fresh"), 1);
    EXPECT_THAT(log.Lines(), IsEmpty());
}

// The lambda turns each name into part of a test name, so names must be unique and contain only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Damages, PrefsDamageTest,
                         ::testing::Values(Damage{"Garbage", Garbage},
                                           Damage{"Truncated", Truncated},
                                           Damage{"DamagedFreeList", DamagedFreeList},
                                           Damage{"KeysOutOfOrder", KeysOutOfOrder},
                                           Damage{"OtherColumns", OtherColumns},
                                           Damage{"ValueWithAffinity", ValueWithAffinity},
                                           Damage{"OtherTables", OtherTables}),
                         [](const auto& info) { return std::string(info.param.name); });

// A store of ten pages, written through the store, with 45 coins among many other values.
std::vector<PrefsEntry> MakeTenPageStore(const fs::path& file) {
    constexpr std::uintmax_t kPage = 4096;
    // The temporary store closes at the end of the statement, which brings the row into the main
    // file before its size is measured.
    PrefsStore::Open(file)->SetInt("TARVO_COINS", 45);
    // Each pass opens a store, adds 40 keys and closes it, because file_size sees only the main
    // file and open rows could still be in the -wal. The counter runs on across passes, so no key
    // repeats.
    for (int next = 0; fs::file_size(file) < 10 * kPage;) {
        auto store = PrefsStore::Open(file);
        for (const int end = next + 40; next < end; ++next) {
            char key[16];
            // "key 00012" is always 9 characters while next stays below 100000, so no numbered key
            // can be the beginning of another.
            std::snprintf(key, sizeof key, "key %05d", next);
            if (next % 3 == 0) store->SetInt(key, next);
            // Division by 8 is exact in binary, so 7 gives 0.875 and comparing entries needs no
            // tolerance.
            if (next % 3 == 1) store->SetFloat(key, float(next) / 8);
            if (next % 3 == 2) store->SetString(key, "text " + std::to_string(next));
        }
    }
    // The damage functions and lostPage = 10 count on exactly ten pages, so a change in row size
    // or batch size shows up here first.
    EXPECT_EQ(fs::file_size(file), 10 * kPage);
    return PrefsStore::Open(file)->Entries();
}

// Pages count from 1: page 2 starts at byte 4096 and page 10 at byte 36864.
std::string PageOf(const std::string& bytes, std::size_t page) {
    return bytes.substr((page - 1) * 4096, 4096);
}

struct Salvaged {
    const char* name;
    std::string (*damage)(std::string bytes);
    std::size_t lostPage;  // 0: every row is still on a page of the file
};

void PrintTo(const Salvaged& c, std::ostream* out) {
    *out << c.name;
}

class PrefsSalvageTest : public PrefsFileTest, public ::testing::WithParamInterface<Salvaged> {};

// Works out from the undamaged bytes which rows must be lost, damages the file, and expects the
// new store to hold precisely the others, both in memory and after a reopen.
TEST_P(PrefsSalvageTest, EveryRowThatCanStillBeReadIsKeptInTheFreshStore) {
    const Salvaged& c = GetParam();
    const std::vector<PrefsEntry> before = MakeTenPageStore(file_);
    const std::string bytes = ReadBytes(file_);
    // Keys are all as long, so a key's text on the page means its row was there.
    const std::string lostPage = c.lostPage ? PageOf(bytes, c.lostPage) : std::string();
    std::vector<PrefsEntry> kept;
    for (const PrefsEntry& entry : before) {
        if (lostPage.find(entry.key) == std::string::npos) kept.push_back(entry);
    }
    // Guards the test itself: if the page to be lost held no rows, nothing would be missing and
    // the salvage would look perfect for the wrong reason.
    ASSERT_EQ(kept.size() < before.size(), c.lostPage != 0) << "the fixture loses a page's rows";
    WriteBytes(file_, c.damage(bytes));

    LogCapture log;
    auto store = PrefsStore::Open(file_);
    EXPECT_EQ(store->GetInt("TARVO_COINS"), 45);
    EXPECT_EQ(store->Entries(), kept);
    ASSERT_EQ(MovedAside().size(), 1u);
    // The damage functions depend only on their input, so calling one again rebuilds the bytes
    // that were written to the file.
    EXPECT_EQ(ReadBytes(MovedAside()[0]), c.damage(bytes)) << "the damaged file is kept as found";
    const std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr(std::to_string(kept.size()) + " values saved"));
    EXPECT_THAT(warnings[0], HasSubstr(c.lostPage ? "; 1 page could not be read, and what it "
                                                    "held is lost"
                                                  : ", none lost"));
    // Closes the store first, so the last check reads what reached the file and not what this
    // store has in memory.
    store.reset();
    EXPECT_EQ(PrefsStore::Open(file_)->Entries(), kept) << "and written to its file";
}

std::string ZeroLastPage(std::string bytes) {
    std::fill(bytes.end() - 4096, bytes.end(), '\0');
    return bytes;
}

std::string SwapPages2And3(std::string bytes) {
    // Page 2 has to be saved before page 3 is copied over it. Both replacements are exactly as
    // long as what they replace, so the rest of the file stays where it was.
    const std::string second = PageOf(bytes, 2);
    bytes.replace(4096, 4096, PageOf(bytes, 3));
    bytes.replace(2 * 4096, 4096, second);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Damages, PrefsSalvageTest,
                         ::testing::Values(Salvaged{"ZeroedLastPage", ZeroLastPage, 10},
                                           Salvaged{"SwappedPages2And3", SwapPages2And3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsFileTest, ASalvageTakesAValueFromTheLogOverTheOneInTheFile) {
    MakeTenPageStore(file_);
    // A session killed just after a payment: the new balance is only in the log.
    const pid_t killed = fork();
    ASSERT_NE(killed, -1);
    if (killed == 0) {
        auto store = PrefsStore::Open(file_);
        store->SetInt("TARVO_COINS", 60);
        // Ends the process before the store's destructor can run, so 60 stays in the -wal while
        // the main file still says 45.
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(fs::exists(Sidecar(file_, "-wal")));
    // Damages only the main file and leaves the -wal beside it. A salvage that read the main file
    // alone would bring back the old 45.
    WriteBytes(file_, ZeroLastPage(ReadBytes(file_)));

    EXPECT_EQ(PrefsStore::Open(file_)->GetInt("TARVO_COINS"), 60);
}

TEST_F(PrefsFileTest, MovingAsideTakesTheWalAlongAndNeverOverwrites) {
    WriteBytes(file_, "first damaged file");
    WriteBytes(Sidecar(file_, "-wal"), "stale wal");
    // Opening alone triggers the move; the store is closed at once so that the file can be
    // overwritten below.
    PrefsStore::Open(file_).reset();
    ASSERT_EQ(MovedAside().size(), 1u);
    const fs::path first = MovedAside()[0];
    // The log has to follow under the moved file's new name. Left behind, it would lie beside a
    // fresh database it does not belong to.
    EXPECT_EQ(ReadBytes(Sidecar(first, "-wal")), "stale wal");

    WriteBytes(file_, "second damaged file");
    auto store = PrefsStore::Open(file_);
    const std::vector<fs::path> moved = MovedAside();
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_THAT(ReadBytes(first), HasSubstr("first"));
    // The sorted list need not have the older file first, so this picks whichever path is not the
    // first one.
    EXPECT_THAT(ReadBytes(moved[0] == first ? moved[1] : moved[0]), HasSubstr("second"));
    store->SetInt("fresh", 1);
    EXPECT_EQ(store->GetInt("fresh"), 1);
}

TEST_F(PrefsFileTest, FallsBackToMemoryWhenTheFolderCannotBeMade) {
    WriteBytes(dir_ / "a file", "in the way");
    // A plain file stands where a folder is needed, so creating the path fails even for root,
    // which permissions would not stop.
    const fs::path file = dir_ / "a file" / "sub" / "prefs.sqlite";
    LogCapture log;
    auto store = PrefsStore::Open(file);
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_THAT(log.Texts(LogLevel::Error)[0], HasSubstr(file.string()));
    EXPECT_TRUE(store->File().empty());
    store->SetString("still", "works");
    // Saving a store with no file must be harmless, and the value must still be readable
    // afterwards.
    store->Save();
    EXPECT_EQ(store->GetString("still"), "works");
}

// Runs `check` in a child process that cannot write what its owner may not: root writes any
// file, so as root the child becomes nobody. The child's failures fail the test.
void AsAPlayerWithoutRoot(const std::function<void()>& check) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups. If any step fails the child exits with 3, which fails the test instead of
        // running the check with too many rights.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(3);
        }
        check();
        // _exit does not flush stdio, so without this the child's failure messages could be lost.
        // The failures themselves exist only in the child's memory, and the exit status carries
        // them to the parent.
        std::fflush(stdout);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

struct Unwritable {
    const char* name;
    fs::perms folder;
    fs::perms file;
    bool killedSession;  // the last session was killed and left its WAL behind
};

void PrintTo(const Unwritable& c, std::ostream* out) {
    *out << c.name;
}

class PrefsUnwritableTest : public PrefsFileTest,
                            public ::testing::WithParamInterface<Unwritable> {};

// The store must show everything the file and its log hold, accept changes in memory, warn once
// that they will not be saved, and leave the main file's bytes alone.
TEST_P(PrefsUnwritableTest, WhatTheFileHoldsIsShownAndChangesLastTheSession) {
    const Unwritable& c = GetParam();
    {
        auto store = PrefsStore::Open(file_);
        store->SetInt("HIGHSCORE", 10);
        store->SetInt("TARVO_COINS", 7);
    }
    if (c.killedSession) {
        // The files as a kill leaves them: the last change only in the WAL.
        const char* parts[] = {"", "-wal", "-shm"};
        // Gives "copy", "copy-wal" and "copy-shm", since the empty first part stands for the main
        // file.
        const auto copyOf = [&](const char* part) { return Sidecar(dir_ / "copy", part); };
        auto store = PrefsStore::Open(file_);
        store->SetInt("TARVO_COINS", 8);
        // Copied while the store is open: the main file still says 7 and the -wal holds the 8.
        for (const char* part : parts) fs::copy_file(Sidecar(file_, part), copyOf(part));
        // Closing moves the 8 into the main file and removes the log, so the loop below puts the
        // copies back to recreate the state a kill would leave.
        store.reset();
        for (const char* part : parts) {
            fs::copy_file(copyOf(part), Sidecar(file_, part), fs::copy_options::overwrite_existing);
            fs::remove(copyOf(part));
        }
    }
    const int coins = c.killedSession ? 8 : 7;
    fs::permissions(file_, c.file);
    // mkdtemp makes a folder only its owner may enter, so the new mode must let others in as well,
    // or the child running as nobody could not even read the file.
    fs::permissions(dir_, c.folder);
    const std::string before = ReadBytes(file_);
    AsAPlayerWithoutRoot([&] {
        LogCapture log;
        auto store = PrefsStore::Open(file_);
        EXPECT_EQ(store->GetInt("HIGHSCORE"), 10);
        EXPECT_EQ(store->GetInt("TARVO_COINS"), coins);
        store->SetInt("TARVO_COINS", 9);
        store->Save();
        EXPECT_EQ(store->GetInt("TARVO_COINS"), 9) << "changes hold for the session";
        const std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_THAT(warnings[0], HasSubstr(file_.string()));
        EXPECT_THAT(warnings[0], HasSubstr("will not be saved"));
        EXPECT_THAT(log.Texts(LogLevel::Error), IsEmpty());
    });
    EXPECT_EQ(ReadBytes(file_), before);
    // Gives the owner write access again, which the final open and the removal of the folder in
    // TearDown both need.
    fs::permissions(dir_, fs::perms::owner_all);
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(PrefsStore::Open(file_)->GetInt("TARVO_COINS"), coins);
}

// These are modes 0444, 0555 and 0777. A folder needs the execute bits to be entered, so kReadable
// serves for a folder that can be read but in which no -wal file can be created.
constexpr fs::perms kReadOnly =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kReadable =
    kReadOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
constexpr fs::perms kOpen = fs::perms::all;

INSTANTIATE_TEST_SUITE_P(Cases, PrefsUnwritableTest,
                         ::testing::Values(Unwritable{"ReadOnlyFile", kOpen, kReadOnly, false},
                                           Unwritable{"ReadOnlyFolder", kReadable, kOpen, false},
                                           Unwritable{"ReadOnlyFolderAfterAKill", kReadable, kOpen,
                                                      true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Holds the data folder in a child process until it is killed.
[[noreturn]] void HoldFolderUntilKilled(const fs::path& folder, int ready) {
    std::string inUse;
    // Returns null when the folder is taken and puts the reason in inUse. The claim lasts as long
    // as the store, so this process keeps it until it is killed.
    auto store = PrefsStore::OpenExclusive(folder, inUse);
    if (!store) _exit(2);
    store->SetInt("TARVO_COINS", 3);
    const char done = 1;
    if (write(ready, &done, 1) != 1) _exit(3);
    for (;;) pause();
}

TEST_F(PrefsFileTest, OneProcessAtATimeHasADataFolder) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(ready[0]);
        HoldFolderUntilKilled(dir_, ready[1]);
    }
    close(ready[1]);
    char done = 0;
    const bool holding = read(ready[0], &done, 1) == 1;
    close(ready[0]);

    std::string inUse;
    // Tried only after the child has reported, so the folder is known to be held. The message must
    // name the folder and the holder's process id.
    EXPECT_EQ(PrefsStore::OpenExclusive(dir_, inUse), nullptr);
    EXPECT_THAT(inUse, HasSubstr("\"" + dir_.string() + "\" is in use"));
    EXPECT_THAT(inUse, HasSubstr("process " + std::to_string(child)));

    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(holding) << "the holder exited early with status " << status;

    LogCapture log;
    inUse.clear();
    auto store = PrefsStore::OpenExclusive(dir_, inUse);
    // Nothing in the child ran to release the folder, so the claim has to vanish with the process.
    // The value 3 was never saved explicitly and must be found all the same.
    ASSERT_NE(store, nullptr) << "a killed holder leaves the folder free: " << inUse;
    EXPECT_EQ(store->GetInt("TARVO_COINS"), 3);
    EXPECT_EQ(store->File(), file_);
    EXPECT_THAT(log.Lines(), IsEmpty());

    // A second claim from the same process must fail too. Classic POSIX record locks would let it
    // through, since they do not conflict within one process.
    EXPECT_EQ(PrefsStore::OpenExclusive(dir_, inUse), nullptr) << "this process holds it now";
    store.reset();
    EXPECT_NE(PrefsStore::OpenExclusive(dir_, inUse), nullptr) << "closing lets go of it";
}

// Makes every write of this process past `bytes` into a file fail, as a full disk would.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes = 1) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // By default SIGXFSZ kills the process; ignored, it lets the write fail with an error the
        // store can handle. It is ignored before the limit is set, and the destructor lifts the
        // limit before restoring the handler, so no write meets the limit with the signal active.
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit old_{};
    sighandler_t oldHandler_{};
};

// The writes of a long session as the game makes them: a commit for every coin, a best score
// now and then, a reward paid in a group, saves at game overs.
void PlayASession(PrefsStore& store) {
    store.SetString("UnlockedCharacters", "0");
    for (int coin = 1; coin <= 600; ++coin) {
        store.SetInt("TARVO_COINS", coin);
        if (coin % 40 == 0) store.SetInt("HIGHSCORE", coin / 4);
        if (coin % 150 == 0) {
            store.SetInt("TARVO_PENDING_DAILY_REWARD", 25);
            // The group ends with this block, so the new balance and the removal of the pending
            // reward are committed together, before any Save below.
            PrefsGroup reward(store);
            store.SetInt("TARVO_COINS", coin + 25);
            store.DeleteKey("TARVO_PENDING_DAILY_REWARD");
        }
        if (coin % 100 == 0) store.Save();
    }
    store.SetString("UnlockedCharacters", "0,1,2");
}

std::vector<PrefsEntry> EntriesIn(const fs::path& file) {
    return PrefsStore::Open(file)->Entries();
}

std::vector<PrefsEntry> ASessionOnAnAmpleDisk(const fs::path& file) {
    // The temporary store closes at the end of this statement, before EntriesIn opens the same
    // file.
    PlayASession(*PrefsStore::Open(file));
    return EntriesIn(file);
}

TEST_F(PrefsFileTest, ALogThatRunsOutOfRoomIsEmptiedAndTheWriteMadeAgain) {
    const std::vector<PrefsEntry> ample = ASessionOnAnAmpleDisk(dir_ / "ample.sqlite");
    ASSERT_EQ(ample.size(), 3u);
    // The store is two pages; each commit adds a page to the log.
    for (const rlim_t room : {rlim_t{64 << 10}, rlim_t{24 << 10}, rlim_t{12 << 10}}) {
        SCOPED_TRACE(room);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        PrefsStore::Open(file_)->SetInt("TARVO_COINS", 0);
        LogCapture log;
        {
            auto store = PrefsStore::Open(file_);
            // Set after the store is open, so the limit bears on the session's writes and not on
            // the opening.
            FileSizeLimit disk(room);
            PlayASession(*store);
            // Closes while the limit still holds, so the final checkpoint must manage with little
            // room too. Left to the end of the block, the limit would be lifted first, as locals
            // are destroyed in reverse order.
            store.reset();
        }
        EXPECT_THAT(log.Lines(), IsEmpty());
        EXPECT_EQ(EntriesIn(file_), ample);
    }
}

// Runs `check` in a child process with a tmpfs of `kilobytes` mounted on `folder`, seen by the
// child alone. False when no tmpfs can be mounted here (not root, say).
bool OnASmallDisk(const fs::path& folder, int kilobytes, const std::function<void()>& check) {
    const pid_t child = fork();
    if (child == -1) return false;
    if (child == 0) {
        const std::string size = "size=" + std::to_string(kilobytes) + "k";
        // The child gets its own mount namespace, and marking every mount private keeps the new
        // one from spreading to the parent. The tmpfs vanishes when the child ends.
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0) {
            // 77 marks a machine where mounting is not possible, so the parent can tell that from
            // a failed check, which gives 1.
            _exit(77);
        }
        check();
        std::fflush(stdout);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return false;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    return true;
}

TEST_F(PrefsFileTest, ASessionOnANearlyFullDiskStoresWhatAnAmpleOneDoes) {
    const std::vector<PrefsEntry> ample = ASessionOnAnAmpleDisk(dir_ / "ample.sqlite");
    const fs::path disk = dir_ / "disk";
    fs::create_directories(disk);
    // 256 KB with 100 KB taken, then as full as a store and its shared memory leave it.
    for (const int taken : {100, 190, 200}) {
        SCOPED_TRACE(taken);
        const bool mounted = OnASmallDisk(disk, 256, [&] {
            // The shift turns kilobytes into bytes: 200 gives 204800, leaving 56 KB for the
            // database, its log and its shared memory together.
            WriteBytes(disk / "taken", std::string(std::size_t(taken) << 10, 'x'));
            const fs::path file = PrefsFileIn(disk / "H");
            PrefsStore::Open(file)->SetInt("TARVO_COINS", 0);
            LogCapture log;
            // The store closes at the end of this statement, so trouble while closing on the small
            // disk would also show in the log check.
            PlayASession(*PrefsStore::Open(file));
            EXPECT_THAT(log.Lines(), IsEmpty());
            EXPECT_EQ(EntriesIn(file), ample);
        });
        if (!mounted) GTEST_SKIP() << "no tmpfs can be mounted here";
    }
}

TEST_F(PrefsFileTest, WithNoRoomAtAllOneErrorIsLoggedAndALaterSaveCatchesUp) {
    auto store = PrefsStore::Open(file_);
    store->SetInt("score", 1);
    store->SetInt("doomed", 1);
    {
        // The default limit of one byte lets no file grow, while the store opened above keeps
        // running.
        FileSizeLimit diskFull;
        LogCapture log;
        for (int score = 2; score <= 50; ++score) store->SetInt("score", score);
        store->DeleteKey("doomed");
        store->Save();
        // The 49 sets, the delete and the Save all fail to reach the disk, yet only the first
        // failure is reported. Reads still give the latest state, 50 coming from memory.
        const std::vector<std::string> errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << "one error, not one a write";
        EXPECT_THAT(errors[0], HasSubstr("preference \"score\""));
        EXPECT_THAT(errors[0], HasSubstr("retried at the next Save()"));
        EXPECT_THAT(log.Lines(), ::testing::SizeIs(1));
        EXPECT_EQ(store->GetInt("score"), 50);
        EXPECT_FALSE(store->HasKey("doomed"));
    }
    LogCapture log;
    // One Save must bring across everything that was missed, the deletion as well as the last
    // score.
    store->Save();
    EXPECT_THAT(log.Texts(LogLevel::Info), ElementsAre(HasSubstr("are saved again")))
        << "once there is room again";
    EXPECT_THAT(log.Texts(LogLevel::Error), IsEmpty());
    // The copy leaves the -wal behind, so its single entry shows that the retry put the values
    // into the main file itself.
    const fs::path copy = dir_ / "copy.sqlite";
    fs::copy_file(file_, copy);
    EXPECT_THAT(EntriesIn(copy), ElementsAre(PrefsEntry{"score", std::int64_t{50}}));
}

TEST_F(PrefsFileTest, ChangesLeftBehindAreWrittenAtCloseIfThereIsRoomThen) {
    {
        auto store = PrefsStore::Open(file_);
        // Declared after the store, so it is destroyed first: the limit is gone by the time the
        // store closes and tries the missed write again.
        FileSizeLimit diskFull;
        LogCapture log;
        store->SetInt("score", 7);
        ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    }
    EXPECT_EQ(PrefsStore::Open(file_)->GetInt("score"), 7);
}

// A grouped change as the game pays a pending reward: add the coins, forget what was pending.
// The child ends by SIGKILL, inside the group or once it is over.
[[noreturn]] void PayThenDie(const fs::path& file, bool dieInsideTheGroup) {
    auto store = PrefsStore::Open(file);
    {
        PrefsGroup payment(*store);
        store->SetInt("TARVO_COINS", 145);
        // The new balance has been set but the group has not ended, so nothing of it may be found
        // in the file later.
        if (dieInsideTheGroup) raise(SIGKILL);
        store->DeleteKey("TARVO_PENDING_DAILY_REWARD");
    }
    // Comes after the group's end but before the store's destructor, so the payment has to be
    // durable without a clean close.
    raise(SIGKILL);
    _exit(2);
}

TEST_F(PrefsFileTest, AGroupReachesTheFileWholeOrNotAtAll) {
    struct Case {
        bool dieInsideTheGroup;
        int coins;
        bool pending;
    };
    // Killed inside the group, the file must still say 100 coins with the reward pending; killed
    // after it, 100 + 45 = 145 with nothing pending. A mix, such as 145 with the reward still
    // pending, would pay the player twice.
    for (const Case c : {Case{true, 100, true}, Case{false, 145, false}}) {
        SCOPED_TRACE(c.dieInsideTheGroup);
        {
            auto store = PrefsStore::Open(file_);
            store->SetInt("TARVO_COINS", 100);
            store->SetInt("TARVO_PENDING_DAILY_REWARD", 45);
        }
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) PayThenDie(file_, c.dieInsideTheGroup);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        auto store = PrefsStore::Open(file_);
        EXPECT_EQ(store->GetInt("TARVO_COINS"), c.coins);
        EXPECT_EQ(store->HasKey("TARVO_PENDING_DAILY_REWARD"), c.pending);
    }
}

// What another connection finds committed in the file for `key`.
bool CommittedInFile(const fs::path& file, const char* key) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM prefs WHERE key = ?1", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(statement) == SQLITE_ROW;
    // The statement must be finalized before the connection is closed, or sqlite3_close refuses
    // and the connection stays open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return found;
}

TEST_F(PrefsFileTest, NestedGroupsWriteAtTheOutermostEnd) {
    auto store = PrefsStore::Open(file_);
    {
        PrefsGroup outer(*store);
        {
            PrefsGroup inner(*store);
            store->SetInt("a", 1);
        }
        // The inner group has ended by now, but the outer one is still open, so its end must not
        // have committed anything.
        EXPECT_FALSE(CommittedInFile(file_, "a"));
        EXPECT_EQ(store->GetInt("a"), 1) << "the store reads its own changes at once";
        store->SetInt("b", 2);
    }
    EXPECT_TRUE(CommittedInFile(file_, "a"));
    EXPECT_TRUE(CommittedInFile(file_, "b"));
}

// Saves the three environment variables before each test and puts them back afterwards, so changes
// made here do not leak into other tests in the process.
class DataDirectoryTest : public ::testing::Test {
  protected:
    static constexpr const char* kNames[] = {"LANEFIRE_DATA_DIR", "XDG_DATA_HOME", "HOME"};

    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = getenv(name);
            // Copies the text, since a later setenv may invalidate getenv's pointer. An unset
            // variable is kept apart from an empty one so that it can be restored as unset.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        // saved_ has the same order as kNames, so an index pairs each value with its name.
        for (std::size_t i = 0; i < saved_.size(); ++i) Put(kNames[i], saved_[i]);
    }
    static void Put(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    std::vector<std::optional<std::string>> saved_;
};

TEST_F(DataDirectoryTest, FollowsTheEnvironmentInOrder) {
    using V = std::optional<std::string>;
    struct Case {
        V data, xdg, home;
        fs::path expected;
    };
    // An empty variable counts as unset and a relative XDG_DATA_HOME is passed over.
    // LANEFIRE_DATA_DIR is used as it stands, while the XDG and HOME paths get a lanefire folder
    // added, and with none of them set the current folder is the base.
    const Case cases[] = {
        {"/games/lf", "/xdg", "/home/p", "/games/lf"},
        {"", "/xdg", "/home/p", "/xdg/lanefire"},
        {std::nullopt, "/xdg", "/home/p", "/xdg/lanefire"},
        {std::nullopt, "", "/home/p", "/home/p/.local/share/lanefire"},
        {std::nullopt, "relative/xdg", "/home/p", "/home/p/.local/share/lanefire"},
        {std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/lanefire"},
        {std::nullopt, std::nullopt, std::nullopt, fs::current_path() / ".lanefire"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // All three are set or unset in every round, so nothing carries over from the case before.
        Put("LANEFIRE_DATA_DIR", c.data);
        Put("XDG_DATA_HOME", c.xdg);
        Put("HOME", c.home);
        EXPECT_EQ(DefaultDataDirectory(), c.expected);
    }
    EXPECT_EQ(PrefsFileIn("/games/lf"), fs::path("/games/lf/prefs.sqlite"));
}

TEST_F(PrefsFileTest, PreferencesUsesTheGivenStoreAndClosesTheOldOne) {
    // Expects the process-wide store to be in memory at the start, so any test that installs a
    // file store has to end with Use(nullptr), as the two here do.
    EXPECT_TRUE(Preferences::Store().File().empty());
    Preferences::SetInt("memory only", 1);

    Preferences::Use(PrefsStore::Open(file_));
    EXPECT_EQ(Preferences::Store().File(), file_);
    // Values from the replaced memory store are not carried over into the new one.
    EXPECT_FALSE(Preferences::HasKey("memory only"));
    Preferences::SetString("name", "Ada");
    EXPECT_EQ(Preferences::GetString("name"), "Ada");

    // Passing null closes the file store and leaves an empty one in memory, so "name" is gone here
    // but still in the file.
    Preferences::Use(nullptr);
    EXPECT_FALSE(fs::exists(Sidecar(file_, "-wal"))) << "the replaced store should be closed";
    EXPECT_TRUE(Preferences::Store().File().empty());
    EXPECT_FALSE(Preferences::HasKey("name"));
    EXPECT_EQ(PrefsStore::Open(file_)->GetString("name"), "Ada");
}

TEST_F(PrefsFileTest, AFileGivenForLaterIsOpenedAtItsFirstUseOnly) {
    const fs::path file = dir_ / "later" / "prefs.sqlite";
    Preferences::UseFile(file);
    // Saving before any use must not count as a use: there is nothing to save, and even the folder
    // must not appear.
    Preferences::Save();
    // OpenStore only reports whether a store is open, so asking does not open the file.
    EXPECT_EQ(Preferences::OpenStore(), nullptr);
    EXPECT_FALSE(fs::exists(file.parent_path())) << "nothing used it, so nothing is created";

    Preferences::SetInt("coins", 3);
    ASSERT_NE(Preferences::OpenStore(), nullptr);
    EXPECT_EQ(Preferences::OpenStore()->File(), file);
    // Closes the store so the value can be read from the file, and leaves the process-wide state
    // clean for other tests.
    Preferences::Use(nullptr);
    EXPECT_EQ(PrefsStore::Open(file)->GetInt("coins"), 3);
}

}  // namespace
}  // namespace lf
