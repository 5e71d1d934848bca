#pragma once

#include <filesystem>
#include <vector>

#include "platform/prefs/Preferences.h"

namespace lf {

// What could still be read from a damaged preference file.
struct Salvage {
    // Every integer, float and string found, one per key, in the order of their keys.
    std::vector<PrefsEntry> entries;
    // Values whose row was found but could not be decoded.
    int lostValues = 0;
    // Pages that are neither part of the file's structure nor readable, with whatever they held.
    int unreadablePages = 0;
};

// Reads every row of the preference table that can still be read, never changing the file: first
// through SQLite (which also sees a write-ahead log beside the file), then page by page, so that
// rows a broken tree no longer leads to are found too. Pages are read only when the file's schema
// is that of a preference store or cannot be read at all.
Salvage SalvageFrom(const std::filesystem::path& file);

}  // namespace lf
