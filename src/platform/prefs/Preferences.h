#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lf {

// One stored value as it stands, for copying a store's contents: a replay starts from them.
struct PrefsEntry {
    std::string key;
    std::variant<std::int64_t, double, std::string> value;
    bool operator==(const PrefsEntry&) const = default;
};

// The key-value preference store: integers, floats and strings, kept in an SQLite file.
// Every set is written through at once (WAL), so a killed process loses nothing that was set;
// Save() also makes it durable against power loss. Reads come from memory.
// A write that fails (a full disk) empties the log and writes the whole store again; when
// even that fails, one error is logged and the values wait in memory for a Save() that works.
// Stored data is never fatal: a value of the wrong type reads as the default with a warning,
// and a damaged or unreadable file is moved aside (warning) and a fresh store is started with
// whatever rows could still be read from it.
// A file that can be read but not written is loaded; changes then last for the session only.
class PrefsStore {
  public:
    // Opens (or creates) the store in `file`, creating its folder if needed.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);
    // Opens the store of a data folder for this process alone: a lock on the folder is held
    // while the store is open. Null, with `inUse` saying so, when another process holds it.
    // A folder that cannot hold the store gives one in memory, or, when `unusable` is given,
    // null with the reason in it.
    static std::unique_ptr<PrefsStore> OpenExclusive(const std::filesystem::path& dataDirectory,
                                                     std::string& inUse,
                                                     std::string* unusable = nullptr);
    // A store that lives in memory only, for tests and as the fallback when no file can be used.
    static std::unique_ptr<PrefsStore> OpenInMemory();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    void Save();
    // Every integer, float and string, in the order of their keys. Blobs and nulls, which only
    // another program could have written and every read takes for its default, are left out.
    std::vector<PrefsEntry> Entries() const;
    // Sets an entry's value as it stands, integers beyond 32 bits included.
    void Put(const PrefsEntry& entry);

    // The file behind the store; empty for an in-memory one.
    const std::filesystem::path& File() const;

    struct Impl;

  private:
    friend class PrefsGroup;
    explicit PrefsStore(std::unique_ptr<Impl> impl);
    void BeginGroup();
    void EndGroup();
    std::unique_ptr<Impl> impl_;
};

// The changes made to a store while one of these lives reach its file together: a program
// that ends in between leaves none of them there. Groups may nest; the outermost one writes.
class PrefsGroup {
  public:
    explicit PrefsGroup(PrefsStore& store);
    // The store the game uses.
    PrefsGroup();
    ~PrefsGroup();
    PrefsGroup(const PrefsGroup&) = delete;
    PrefsGroup& operator=(const PrefsGroup&) = delete;

  private:
    PrefsStore& store_;
};

// The folder of the player's data, after the game's name: $<GAME>_DATA_DIR, else
// $XDG_DATA_HOME/<game>, else ~/.local/share/<game>.
std::filesystem::path DefaultDataDirectory();
// The preference file inside a data folder.
std::filesystem::path PrefsFileIn(const std::filesystem::path& dataDirectory);

// The store the game uses, reached statically. Until Use() or UseFile() is called it is an
// in-memory store.
class Preferences {
  public:
    static void Use(std::unique_ptr<PrefsStore> store);
    // Opens the store in `file` at its first use, so a run that never uses it creates no file.
    static void UseFile(std::filesystem::path file);
    static PrefsStore& Store();
    // The store in use, or null while none has been opened yet.
    static const PrefsStore* OpenStore();

    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) {
        Store().SetString(key, value);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    // A store not opened yet holds nothing to save, and is left closed.
    static void Save();
};

}  // namespace lf
