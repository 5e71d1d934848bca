#include "platform/prefs/Preferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>

#include "platform/core/Format.h"
#include "platform/core/GameName.h"
#include "platform/core/Log.h"
#include "platform/prefs/Salvage.h"
#include "platform/prefs/SqliteMemory.h"
#include "platform/prefs/StoreMedium.h"

namespace lf {

namespace fs = std::filesystem;

namespace {

// Values written by something else than this store; kept so that Save() can rewrite them as found.
struct Blob {
    std::string bytes;
    bool operator==(const Blob&) const = default;
};
struct Null {
    bool operator==(const Null&) const = default;
};

using Value = std::variant<std::int64_t, double, std::string, Blob, Null>;

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};

using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Long enough to wait out another process that holds the file for a moment.
constexpr int kBusyTimeoutMs = 1000;
constexpr const char* kCheckpointPages = "PRAGMA wal_autocheckpoint=16";
constexpr const char* kLogSizeLimit = "PRAGMA journal_size_limit=65536";
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

const char* TypeName(const Value& value) {
    switch (value.index()) {
        case 0:
            return "an integer";
        case 1:
            return "a float";
        case 2:
            return "a string";
        case 3:
            return "a blob";
        default:
            return "a null";
    }
}

// Bitwise for floats, so that writing -0.0 over 0.0 is still a change.
bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const double* x = std::get_if<double>(&a)) {
        return std::memcmp(x, &std::get<double>(b), sizeof(double)) == 0;
    }
    return a == b;
}

// An empty string_view may have a null data pointer, which SQLite would bind as NULL.
const char* TextPointer(std::string_view text) {
    return text.data() ? text.data() : "";
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, TextPointer(text), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

int BindValue(sqlite3_stmt* statement, int index, const Value& value) {
    switch (value.index()) {
        case 0:
            return sqlite3_bind_int64(statement, index, std::get<std::int64_t>(value));
        case 1:
            return sqlite3_bind_double(statement, index, std::get<double>(value));
        case 2:
            return BindText(statement, index, std::get<std::string>(value));
        case 3: {
            const std::string& bytes = std::get<Blob>(value).bytes;
            return sqlite3_bind_blob64(statement, index, TextPointer(bytes), bytes.size(),
                                       SQLITE_STATIC);
        }
        default:
            return sqlite3_bind_null(statement, index);
    }
}

std::string ColumnBytes(sqlite3_stmt* statement, int column, bool asText) {
    const void* data = asText ? static_cast<const void*>(sqlite3_column_text(statement, column))
                              : sqlite3_column_blob(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    if (!data || size <= 0) return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

Value ColumnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return std::int64_t{sqlite3_column_int64(statement, column)};
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        case SQLITE_TEXT:
            return ColumnBytes(statement, column, true);
        case SQLITE_BLOB:
            return Blob{ColumnBytes(statement, column, false)};
        default:
            return Null{};
    }
}

// The integrity report can run to many lines; a log line needs only the gist.
std::string OneLine(std::string text) {
    constexpr std::size_t kMost = 200;
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    if (text.size() > kMost) text = text.substr(0, kMost) + "...";
    return text;
}

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool Occupied(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    return fs::path(path.string() + std::string(suffix));
}

// Returns 0 or an errno value; never replaces an existing target.
int MoveNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE  // a browser's file system has no such rename
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // The filesystem cannot refuse to replace; the target was checked to be free just before.
    if (Occupied(to)) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A journal left beside a fresh database would be replayed into it, so each one goes along.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    const std::string base = file.string() + ".damaged-" + Timestamp();
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const fs::path target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        bool available = !Occupied(target);
        for (const char* sidecar : kSidecars) {
            available = available && !Occupied(WithSuffix(target, sidecar));
        }
        if (!available) continue;
        const int moved = MoveNoReplace(file, target);
        if (moved == EEXIST) continue;
        if (moved != 0) {
            error = std::strerror(moved);
            return std::nullopt;
        }
        for (const char* sidecar : kSidecars) {
            const fs::path from = WithSuffix(file, sidecar);
            if (!Occupied(from) || MoveNoReplace(from, WithSuffix(target, sidecar)) == 0) continue;
            std::error_code removeError;
            if (!fs::remove(from, removeError)) {
                error = Format("{0} cannot be moved or removed", from.string());
                return std::nullopt;
            }
        }
        return target;
    }
    error = "no free name to move it to";
    return std::nullopt;
}

bool SyncPath(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

struct PrefsStore::Impl {
    fs::path file;
    sqlite3* db = nullptr;
    Statement upsert;
    Statement erase;
    Statement eraseAll;
    Cache cache;
    // Set when a write failed even after making room: the file lags the cache until a Save()
    // rewrites it, and until then changes go to the cache only.
    bool fileBehind = false;
    // The nesting of PrefsGroup; the outermost one's transaction holds the group's writes.
    int groupDepth = 0;
    // A write of the open group failed: the group ends by rewriting the store.
    bool groupFailed = false;
    std::string groupError;
    // Wrong-type reads warn once per key and kind of read, as games read prefs every frame.
    mutable std::unordered_set<std::string> warned;
    // The data folder's lock file, held while the store is open; -1 when not held.
    int lockFd = -1;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    ~Impl() {
        if (db && fileBehind) {
            std::string error;
            if (!MakeRoomAndRewrite(error)) {
                Debug::LogError(
                    Format("Could not save preferences to \"{0}\": {1}; the changes "
                           "since the last save are lost",
                           file.string(), error));
            }
        }
        upsert.reset();
        erase.reset();
        eraseAll.reset();
        if (db && sqlite3_close(db) != SQLITE_OK) {
            Debug::LogError(Format("Could not close preferences \"{0}\": {1}", file.string(),
                                   sqlite3_errmsg(db)));
        }
        // Only once the file is closed may the next process have the folder.
        if (lockFd >= 0) ::close(lockFd);
    }

    const Value* Find(std::string_view key) const {
        auto it = cache.find(key);
        return it == cache.end() ? nullptr : &it->second;
    }

    void Forget(std::string_view key) {
        if (warned.empty()) return;
        for (char kind : {'i', 'f', 's'}) {
            warned.erase(kind + std::string(key));
        }
    }

    void WarnOnce(char kind, std::string_view key, const std::string& text) const {
        if (warned.insert(kind + std::string(key)).second) Debug::LogWarning(text);
    }

    std::string Error() const { return sqlite3_errmsg(db); }

    bool Run(sqlite3_stmt* statement, std::string& error) const {
        const int rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE) error = Error();
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE;
    }

    bool WriteRow(std::string_view key, const Value& value, std::string& error) const {
        BindText(upsert.get(), 1, key);
        BindValue(upsert.get(), 2, value);
        return Run(upsert.get(), error);
    }

    // Changes reach the file only while it keeps up with the cache, and not after a failed
    // write of the open group, whose end rewrites the store anyway.
    bool Writing() const { return db && !fileBehind && !groupFailed; }

    // A failed write most often means a full disk. Inside a group the retry waits for the
    // group's end, so that its changes still land as one.
    void Failed(const std::string& change, const std::string& error) {
        if (groupDepth > 0) {
            groupFailed = true;
            groupError = Format("{0}: {1}", change, error);
            return;
        }
        RetryOrFallBehind(change, error);
    }

    void RetryOrFallBehind(const std::string& change, std::string error) {
        if (MakeRoomAndRewrite(error)) return;
        fileBehind = true;
        Debug::LogError(
            Format("Could not write {0} to \"{1}\": {2}; the change holds for this session and is "
                   "retried at the next Save()",
                   change, file.string(), error));
    }

    // The checkpoint copies the log into the file and empties it, which gives its room on the
    // disk back; then one transaction makes the file match the cache.
    bool MakeRoomAndRewrite(std::string& error) {
        if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK");
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        return Rewrite(error);
    }

    // Puts what was saved from a damaged file into this fresh store, in one transaction.
    void Restore(const std::vector<PrefsEntry>& entries) {
        BeginGroup();
        for (const PrefsEntry& entry : entries) {
            std::visit([&](const auto& value) { Set(entry.key, value); }, entry.value);
        }
        EndGroup();
    }

    void BeginGroup() {
        if (groupDepth++ > 0 || !Writing()) return;
        if (!Exec("BEGIN IMMEDIATE")) Failed("a group of preferences", Error());
    }

    void EndGroup() {
        if (--groupDepth > 0) return;
        const bool failed = std::exchange(groupFailed, false);
        if (!db || fileBehind) return;
        if (failed) {
            RetryOrFallBehind("a group of preferences", groupError);
            return;
        }
        if (!Exec("COMMIT")) RetryOrFallBehind("a group of preferences", Error());
    }

    static std::string Named(std::string_view key) { return Format("preference \"{0}\"", key); }

    void Set(std::string_view key, Value value) {
        auto it = cache.find(key);
        if (it != cache.end() && SameValue(it->second, value)) return;
        if (it == cache.end()) {
            it = cache.emplace(std::string(key), std::move(value)).first;
        } else {
            it->second = std::move(value);
        }
        Forget(key);
        if (!Writing()) return;
        std::string error;
        if (!WriteRow(key, it->second, error)) Failed(Named(key), error);
    }

    void Delete(std::string_view key) {
        auto it = cache.find(key);
        if (it == cache.end()) return;
        cache.erase(it);
        Forget(key);
        if (!Writing()) return;
        std::string error;
        BindText(erase.get(), 1, key);
        if (!Run(erase.get(), error)) Failed(Named(key), error);
    }

    void DeleteAll() {
        cache.clear();
        warned.clear();
        if (!Writing()) return;
        std::string error;
        if (!Run(eraseAll.get(), error)) Failed("the deletion of all preferences", error);
    }

    bool Exec(const char* sql) const {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == 0;
    }

    // One transaction that makes the file match the cache again after failed writes.
    bool Rewrite(std::string& error) const {
        if (!Exec("BEGIN IMMEDIATE")) {
            error = Error();
            return false;
        }
        bool written = Run(eraseAll.get(), error);
        for (auto it = cache.begin(); written && it != cache.end(); ++it) {
            written = WriteRow(it->first, it->second, error);
        }
        if (written && Exec("COMMIT")) return true;
        if (written) error = Error();
        Exec("ROLLBACK");
        return false;
    }

    // Within a group the group's end writes. A file left behind says so once, when it fell
    // behind; until a save catches up, failed saves stay quiet.
    void Save() {
        if (!db || groupDepth > 0) return;
        std::string error;
        if (fileBehind) {
            if (!MakeRoomAndRewrite(error)) return;
            fileBehind = false;
            Debug::Log(Format("Preferences \"{0}\" are saved again", file.string()));
        }
        // With synchronous=NORMAL a commit only appends to the WAL; a checkpoint syncs the WAL,
        // copies it into the database and syncs that. Passive, so a reader elsewhere never
        // stalls the game; what it holds back is made durable by syncing the WAL directly.
        int frames = 0;
        int copied = 0;
        const int rc =
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
        if ((rc != SQLITE_OK || copied < frames) && !SyncPath(WithSuffix(file, "-wal"))) {
            Debug::LogError(Format("Could not save preferences to \"{0}\": {1}", file.string(),
                                   rc != SQLITE_OK ? Error() : std::strerror(errno)));
        }
    }
};

namespace {

enum class Outcome { Opened, Damaged, Failed };

struct Attempt {
    Outcome outcome = Outcome::Failed;
    std::string reason;
    std::unique_ptr<PrefsStore::Impl> impl;
};

// How the file is opened: to read and write it, or only to read what it holds. A read-only
// folder has no room for the WAL's shared-memory file, so there the file is read as immutable.
enum class Access { ReadWrite, ReadOnly, Immutable };

// The file as an SQLite URI; characters that the URI syntax gives a meaning are escaped.
std::string ImmutableUri(const fs::path& file) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02x", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

class Opener {
  public:
    explicit Opener(const fs::path& file, Access access = Access::ReadWrite)
        : impl_(std::make_unique<PrefsStore::Impl>()), access_(access) {
        impl_->file = file;
    }

    Attempt Run() {
        int rc;
        if (access_ == Access::Immutable) {
            rc = sqlite3_open_v2(ImmutableUri(impl_->file).c_str(), &impl_->db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        } else {
            rc = sqlite3_open_v2(
                impl_->file.c_str(), &impl_->db,
                ReadOnly() ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                nullptr);
        }
        if (rc != SQLITE_OK) {
            return Fail(rc, impl_->db ? impl_->Error() : std::string(sqlite3_errstr(rc)));
        }
        sqlite3* db = impl_->db;
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);

        // The full check: the quick one misses keys out of order, which make an upsert add a
        // second row for a key instead of changing the first.
        std::string check;
        if (int code = Query("PRAGMA integrity_check", &check)) return Fail(code);
        if (check != "ok") return Damaged(Format("integrity check: {0}", OneLine(check)));
        if (!ReadOnly() && sqlite3_db_readonly(db, "main") == 1) {
            return Failed("the file is read-only");
        }

        bool tableMissing = false;
        if (Attempt failed; !CheckSchema(tableMissing, failed)) return failed;
        if (ReadOnly()) return LoadAndClose(tableMissing);

        std::string mode;
        const std::string wanted = StoreJournalMode();
        const std::string pragma = "PRAGMA journal_mode=" + wanted;
        if (int code = Query(pragma.c_str(), &mode)) return Fail(code);
        if (mode != wanted) {
            Debug::LogWarning(Format("Preferences \"{0}\" cannot use WAL (journal mode {1})",
                                     impl_->file.string(), mode));
        }
        if (int code = Query("PRAGMA synchronous=NORMAL", nullptr)) return Fail(code);
        // Each change adds a page to the log: the default 1000 pages before a checkpoint, and a
        // log that keeps that size after it, would not fit on a nearly full disk.
        if (int code = Query(kCheckpointPages, nullptr)) return Fail(code);
        if (int code = Query(kLogSizeLimit, nullptr)) return Fail(code);
        // A file can look writable and still refuse writes (a WAL left in a read-only folder):
        // finding that out now keeps the player's progress on show instead of failing later.
        if (int code = Query("BEGIN IMMEDIATE", nullptr)) return Fail(code);
        if (int code = Query("ROLLBACK", nullptr)) return Fail(code);
        if (tableMissing) {
            if (int code = Query(kCreateTable, nullptr)) return Fail(code);
        }

        if (int code = Prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                               "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                               impl_->upsert, SQLITE_PREPARE_PERSISTENT)) {
            return Fail(code);
        }
        if (int code = Prepare("DELETE FROM prefs WHERE key = ?1", impl_->erase,
                               SQLITE_PREPARE_PERSISTENT)) {
            return Fail(code);
        }
        if (int code = Prepare("DELETE FROM prefs", impl_->eraseAll, SQLITE_PREPARE_PERSISTENT)) {
            return Fail(code);
        }
        if (int code = Load()) return Fail(code);
        return {Outcome::Opened, {}, std::move(impl_)};
    }

  private:
    bool ReadOnly() const { return access_ != Access::ReadWrite; }

    int Prepare(const char* sql, Statement& statement, unsigned flags = 0) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(impl_->db, sql, -1, flags, &raw, nullptr);
        statement.reset(raw);
        return rc;
    }

    // Steps through every row, keeping the first column of the first; returns an error code or 0.
    int Query(const char* sql, std::string* first) {
        Statement statement;
        if (int rc = Prepare(sql, statement)) return rc;
        int rc;
        bool firstRow = true;
        while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
            if (first && firstRow) *first = ColumnBytes(statement.get(), 0, true);
            firstRow = false;
        }
        return rc == SQLITE_DONE ? 0 : rc;
    }

    bool CheckSchema(bool& tableMissing, Attempt& failed) {
        Statement columns;
        if (int code = Prepare("PRAGMA table_info(prefs)", columns)) {
            failed = Fail(code);
            return false;
        }
        bool key = false;
        bool value = false;
        int count = 0;
        int rc;
        while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
            ++count;
            const std::string name = ColumnBytes(columns.get(), 1, true);
            const std::string type = ColumnBytes(columns.get(), 2, true);
            const int primary = sqlite3_column_int(columns.get(), 5);
            key = key ||
                  (name == "key" && sqlite3_stricmp(type.c_str(), "TEXT") == 0 && primary == 1);
            value = value || (name == "value" && type.empty() && primary == 0);
        }
        if (rc != SQLITE_DONE) {
            failed = Fail(rc);
            return false;
        }
        if (count > 0 && !(count == 2 && key && value)) {
            failed = Damaged("its prefs table has other columns");
            return false;
        }
        tableMissing = count == 0;
        if (tableMissing) {
            std::string tables;
            if (int code = Query("SELECT count(*) FROM sqlite_schema", &tables)) {
                failed = Fail(code);
                return false;
            }
            if (tables != "0") {
                failed = Damaged("it holds other tables but no preferences");
                return false;
            }
        }
        return true;
    }

    int Load() {
        Statement rows;
        if (int rc = Prepare("SELECT key, value FROM prefs", rows)) return rc;
        int rc;
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
            if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT) {
                Debug::LogWarning(Format("Preferences \"{0}\": ignoring a key that is not text",
                                         impl_->file.string()));
                continue;
            }
            impl_->cache.insert_or_assign(ColumnBytes(rows.get(), 0, true),
                                          ColumnValue(rows.get(), 1));
        }
        return rc == SQLITE_DONE ? 0 : rc;
    }

    // The rows become the store's memory and the file is let go: nothing is written to it.
    Attempt LoadAndClose(bool tableMissing) {
        if (!tableMissing) {
            if (int code = Load()) return Fail(code);
        }
        sqlite3_close(impl_->db);
        impl_->db = nullptr;
        return {Outcome::Opened, {}, std::move(impl_)};
    }

    Attempt Fail(int code, std::string reason = {}) {
        if (reason.empty()) reason = impl_->Error();
        return IsDamage(code) ? Damaged(std::move(reason)) : Failed(std::move(reason));
    }

    Attempt Damaged(std::string reason) {
        // Closing must not checkpoint a WAL into the damaged file before it is moved aside.
        if (impl_->db) sqlite3_db_config(impl_->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        return {Outcome::Damaged, std::move(reason), nullptr};
    }

    Attempt Failed(std::string reason) { return {Outcome::Failed, std::move(reason), nullptr}; }

    std::unique_ptr<PrefsStore::Impl> impl_;
    Access access_;
};

std::string Counted(std::size_t count, std::string_view thing) {
    return Format("{0} {1}{2}", count, thing, count == 1 ? "" : "s");
}

std::string Summary(const Salvage& salvage) {
    const std::size_t lost = std::size_t(salvage.lostValues);
    const std::size_t pages = std::size_t(salvage.unreadablePages);
    std::string text = Format("{0} saved", Counted(salvage.entries.size(), "value"));
    if (lost == 0 && pages == 0) return text + ", none lost";
    if (lost > 0) text += Format(", {0} lost", Counted(lost, "value"));
    if (pages > 0) {
        text += Format("; {0} could not be read, and what {1} held is lost", Counted(pages, "page"),
                       pages == 1 ? "it" : "they");
    }
    return text;
}

std::unique_ptr<PrefsStore::Impl> InMemoryImpl() {
    return std::make_unique<PrefsStore::Impl>();
}

std::unique_ptr<PrefsStore::Impl> FallBack(const fs::path& file, const std::string& reason) {
    Debug::LogError(Format(
        "Preferences cannot be kept in \"{0}\": {1}; using an in-memory store, so changes are "
        "lost at exit",
        file.string(), reason));
    return InMemoryImpl();
}

// A file that cannot be written still holds the player's progress: show it, keep changes in
// memory and say once that they will not last.
std::unique_ptr<PrefsStore::Impl> OpenToRead(const fs::path& file, const std::string& whyNot) {
    for (const Access access : {Access::ReadOnly, Access::Immutable}) {
        Attempt attempt = Opener(file, access).Run();
        if (attempt.outcome != Outcome::Opened) continue;
        Debug::LogWarning(
            Format("Preferences \"{0}\" cannot be written ({1}); using what they hold, but "
                   "progress made now will not be saved",
                   file.string(), whyNot));
        return std::move(attempt.impl);
    }
    return nullptr;
}

// Null, with `whyNot`, when the file cannot be used at all.
std::unique_ptr<PrefsStore::Impl> OpenImpl(const fs::path& file, std::string& whyNot) {
    UseSqliteMemoryPool();
    std::error_code error;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
    if (error) {
        whyNot = Format("its folder cannot be created ({0})", error.message());
        return nullptr;
    }

    Attempt attempt = Opener(file).Run();
    if (attempt.outcome == Outcome::Damaged) {
        std::string moveError;
        const std::optional<fs::path> moved = MoveAside(file, moveError);
        if (!moved) {
            whyNot = Format("the file is damaged ({0}) and cannot be moved aside: {1}",
                            attempt.reason, moveError);
            return nullptr;
        }
        const Salvage salvage = SalvageFrom(*moved);
        Debug::LogWarning(
            Format("Preferences \"{0}\" were damaged ({1}); moved the file to \"{2}\" and started "
                   "a fresh one with what could still be read: {3}",
                   file.string(), attempt.reason, moved->string(), Summary(salvage)));
        attempt = Opener(file).Run();
        if (attempt.outcome == Outcome::Opened) attempt.impl->Restore(salvage.entries);
    }
    if (attempt.outcome == Outcome::Failed && Occupied(file)) {
        if (std::unique_ptr<PrefsStore::Impl> read = OpenToRead(file, attempt.reason)) return read;
    }
    if (attempt.outcome != Outcome::Opened) {
        whyNot = attempt.reason;
        return nullptr;
    }
    return std::move(attempt.impl);
}

// The process id that a lock's holder wrote into the file, or 0.
long HolderOf(int fd) {
    char text[24] = {};
    const ssize_t size = ::pread(fd, text, sizeof text - 1, 0);
    return size > 0 ? std::strtol(text, nullptr, 10) : 0;
}

// Only for the message that another copy shows; the lock works without it.
void WriteHolder(int fd) {
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0) return;
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
}

// Takes the data folder for this process. The lock is advisory (flock): the system lets go of
// it when the process ends, however it ends, so a crash never leaves the folder blocked.
// Returns the lock's descriptor, -1 when no lock can be had here (a read-only folder, where
// nothing can be lost anyway), or nullopt with `inUse` set when another process holds it.
std::optional<int> LockFolder(const fs::path& folder, std::string& inUse) {
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    const fs::path file = folder / (GameFolderName() + ".lock");
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const bool writable = fd >= 0;
    if (!writable) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        if (writable) WriteHolder(fd);
        return fd;
    }
    const int error = errno;
    if (error == EWOULDBLOCK) {
        const long holder = HolderOf(fd);
        inUse =
            Format("the data folder \"{0}\" is in use by another copy of the game{1}",
                   folder.string(), holder > 0 ? Format(" (process {0})", holder) : std::string());
        ::close(fd);
        return std::nullopt;
    }
    ::close(fd);
    Debug::LogWarning(
        Format("Could not lock the data folder \"{0}\" ({1}); another copy of the "
               "game started on it could overwrite its progress",
               folder.string(), std::strerror(error)));
    return -1;
}

std::unique_ptr<PrefsStore>& CurrentStore() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}

// The file UseFile() named, until its store is opened.
fs::path& PendingFile() {
    static fs::path file;
    return file;
}

const char* NonEmptyVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& file) {
    std::string whyNot;
    std::unique_ptr<Impl> impl = OpenImpl(file, whyNot);
    return std::unique_ptr<PrefsStore>(
        new PrefsStore(impl ? std::move(impl) : FallBack(file, whyNot)));
}

std::unique_ptr<PrefsStore> PrefsStore::OpenExclusive(const fs::path& dataDirectory,
                                                      std::string& inUse, std::string* unusable) {
    const std::optional<int> lock = LockFolder(dataDirectory, inUse);
    if (!lock) return nullptr;
    const fs::path file = PrefsFileIn(dataDirectory);
    std::string whyNot;
    std::unique_ptr<Impl> impl = OpenImpl(file, whyNot);
    if (!impl && unusable) {
        if (*lock >= 0) ::close(*lock);
        *unusable = Format("the data folder \"{0}\" cannot hold the saved game: {1}",
                           dataDirectory.string(), whyNot);
        return nullptr;
    }
    if (!impl) impl = FallBack(file, whyNot);
    impl->lockFd = *lock;
    return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    return std::unique_ptr<PrefsStore>(new PrefsStore(InMemoryImpl()));
}

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefsStore::~PrefsStore() = default;

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* value = impl_->Find(key);
    if (!value) return defaultValue;
    if (const std::int64_t* number = std::get_if<std::int64_t>(value)) {
        if (*number >= INT_MIN && *number <= INT_MAX) return static_cast<int>(*number);
        impl_->WarnOnce('i', key,
                        Format("Preference \"{0}\" holds the integer {1}, outside the 32-bit "
                               "range; using the default",
                               key, *number));
        return defaultValue;
    }
    impl_->WarnOnce('i', key,
                    Format("Preference \"{0}\" holds {1}, not an integer; using the default", key,
                           TypeName(*value)));
    return defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = impl_->Find(key);
    if (!value) return defaultValue;
    if (const double* number = std::get_if<double>(value)) {
        if (!std::isfinite(*number) || std::fabs(*number) <= FLT_MAX) {
            return static_cast<float>(*number);
        }
        impl_->WarnOnce('f', key,
                        Format("Preference \"{0}\" holds the float {1}, outside the float range; "
                               "using the default",
                               key, *number));
        return defaultValue;
    }
    impl_->WarnOnce('f', key,
                    Format("Preference \"{0}\" holds {1}, not a float; using the default", key,
                           TypeName(*value)));
    return defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = impl_->Find(key);
    if (!value) return std::string(defaultValue);
    if (const std::string* text = std::get_if<std::string>(value)) return *text;
    impl_->WarnOnce('s', key,
                    Format("Preference \"{0}\" holds {1}, not a string; using the default", key,
                           TypeName(*value)));
    return std::string(defaultValue);
}

void PrefsStore::SetInt(std::string_view key, int value) {
    impl_->Set(key, std::int64_t{value});
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // SQLite turns NaN into NULL, so it could not be read back as a float.
        Debug::LogWarning(
            Format("Preference \"{0}\": NaN cannot be stored; keeping the old value", key));
        return;
    }
    impl_->Set(key, static_cast<double>(value));
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    impl_->Set(key, std::string(value));
}

bool PrefsStore::HasKey(std::string_view key) const {
    return impl_->Find(key) != nullptr;
}
void PrefsStore::DeleteKey(std::string_view key) {
    impl_->Delete(key);
}
void PrefsStore::DeleteAll() {
    impl_->DeleteAll();
}
void PrefsStore::Save() {
    impl_->Save();
    if (!impl_->file.empty()) PersistStoreFiles();
}
void PrefsStore::BeginGroup() {
    impl_->BeginGroup();
}
void PrefsStore::EndGroup() {
    impl_->EndGroup();
}
std::vector<PrefsEntry> PrefsStore::Entries() const {
    std::vector<PrefsEntry> entries;
    for (const auto& [key, value] : impl_->cache) {
        if (const std::int64_t* number = std::get_if<std::int64_t>(&value)) {
            entries.push_back({key, *number});
        } else if (const double* real = std::get_if<double>(&value)) {
            entries.push_back({key, *real});
        } else if (const std::string* text = std::get_if<std::string>(&value)) {
            entries.push_back({key, *text});
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const PrefsEntry& a, const PrefsEntry& b) { return a.key < b.key; });
    return entries;
}

void PrefsStore::Put(const PrefsEntry& entry) {
    std::visit([&](const auto& value) { impl_->Set(entry.key, value); }, entry.value);
}

const fs::path& PrefsStore::File() const {
    return impl_->file;
}

PrefsGroup::PrefsGroup(PrefsStore& store) : store_(store) {
    store_.BeginGroup();
}
PrefsGroup::PrefsGroup() : PrefsGroup(Preferences::Store()) {}
PrefsGroup::~PrefsGroup() {
    store_.EndGroup();
}

fs::path DefaultDataDirectory() {
    const std::string variable = GameVariablePrefix() + "_DATA_DIR";
    if (const char* data = NonEmptyVariable(variable.c_str())) return data;
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = NonEmptyVariable("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / GameFolderName();
    }
    if (const char* home = NonEmptyVariable("HOME")) {
        return fs::path(home) / ".local" / "share" / GameFolderName();
    }
    std::error_code error;
    const fs::path here = fs::current_path(error);
    return (error ? fs::path(".") : here) / ("." + GameFolderName());
}

fs::path PrefsFileIn(const fs::path& dataDirectory) {
    return dataDirectory / "prefs.sqlite";
}

void Preferences::Use(std::unique_ptr<PrefsStore> store) {
    PendingFile().clear();
    CurrentStore() = std::move(store);
}

void Preferences::UseFile(fs::path file) {
    CurrentStore() = nullptr;
    PendingFile() = std::move(file);
}

PrefsStore& Preferences::Store() {
    std::unique_ptr<PrefsStore>& store = CurrentStore();
    if (!store) {
        fs::path& pending = PendingFile();
        store = pending.empty() ? PrefsStore::OpenInMemory() : PrefsStore::Open(pending);
        pending.clear();
    }
    return *store;
}

const PrefsStore* Preferences::OpenStore() {
    return CurrentStore().get();
}

void Preferences::Save() {
    if (PrefsStore* store = CurrentStore().get()) store->Save();
}

}  // namespace lf
