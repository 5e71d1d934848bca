#include "platform/prefs/Salvage.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lf {

namespace fs = std::filesystem;

namespace {

using Value = decltype(PrefsEntry::value);
using Found = std::map<std::string, Value, std::less<>>;

// Larger files are no preference store of ours; reading them whole would only cost memory.
constexpr std::uintmax_t kMostBytesRead = 64u << 20;

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text && size > 0 ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::optional<Value> ColumnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return Value(std::int64_t{sqlite3_column_int64(statement, column)});
        case SQLITE_FLOAT:
            return Value(sqlite3_column_double(statement, column));
        case SQLITE_TEXT:
            return Value(ColumnText(statement, column));
        default:
            return std::nullopt;
    }
}

class ReadOnlyDatabase {
  public:
    explicit ReadOnlyDatabase(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
            return;
        }
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    ~ReadOnlyDatabase() { sqlite3_close(db_); }
    ReadOnlyDatabase(const ReadOnlyDatabase&) = delete;
    ReadOnlyDatabase& operator=(const ReadOnlyDatabase&) = delete;

    // Every row the statement reaches before the first error; false when it cannot start.
    template <class Row>
    bool EachRow(const char* sql, Row row) const {
        sqlite3_stmt* statement = nullptr;
        if (!db_ || sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            return false;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) row(statement);
        sqlite3_finalize(statement);
        return true;
    }

  private:
    sqlite3* db_ = nullptr;
};

// A store's schema is its one table; a file whose schema reads otherwise is not ours, and its
// pages could hold anything.
bool PagesMayBeRead(const ReadOnlyDatabase& db) {
    int objects = 0;
    bool prefs = false;
    const bool read = db.EachRow("SELECT type, name FROM sqlite_schema", [&](sqlite3_stmt* row) {
        ++objects;
        prefs = ColumnText(row, 0) == "table" && ColumnText(row, 1) == "prefs";
    });
    return !read || objects == 0 || (objects == 1 && prefs);
}

// From both ends, so that a damaged page in the middle of the tree only costs what is on it.
void ReadThroughSqlite(const ReadOnlyDatabase& db, Found& found) {
    const auto keep = [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return;
        if (std::optional<Value> value = ColumnValue(row, 1)) {
            found.insert_or_assign(ColumnText(row, 0), std::move(*value));
        }
    };
    db.EachRow("SELECT key, value FROM prefs ORDER BY key", keep);
    db.EachRow("SELECT key, value FROM prefs ORDER BY key DESC", keep);
}

// Bytes of one page, read with bounds: a damaged page may point anywhere.
class Bytes {
  public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
    std::size_t size() const { return bytes_.size(); }
    std::optional<std::uint32_t> Big(std::size_t at, int width) const {
        if (at + static_cast<std::size_t>(width) > bytes_.size()) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < width; ++i) value = value << 8 | Byte(at + static_cast<std::size_t>(i));
        return value;
    }
    // The file format's variable-length integer: up to nine bytes, seven bits each but the last.
    std::optional<std::uint64_t> Varint(std::size_t& at) const {
        std::uint64_t value = 0;
        for (int i = 0; i < 9; ++i) {
            if (at >= bytes_.size()) return std::nullopt;
            const std::uint8_t byte = Byte(at++);
            if (i == 8) return value << 8 | byte;
            value = value << 7 | (byte & 0x7f);
            if (!(byte & 0x80)) return value;
        }
        return value;
    }
    std::string_view Part(std::size_t at, std::size_t size) const {
        return at + size <= bytes_.size() ? bytes_.substr(at, size) : std::string_view();
    }

  private:
    std::uint8_t Byte(std::size_t at) const { return static_cast<std::uint8_t>(bytes_[at]); }
    std::string_view bytes_;
};

struct Column {
    std::uint64_t type = 0;
    std::string_view body;
};

// A row of the preference table: the key as text, then the value.
std::optional<std::pair<std::string, std::optional<Value>>> DecodeRow(std::string_view payload) {
    const Bytes record(payload);
    std::size_t at = 0;
    const std::optional<std::uint64_t> headerSize = record.Varint(at);
    if (!headerSize || *headerSize > payload.size()) return std::nullopt;
    std::vector<std::uint64_t> types;
    while (at < *headerSize && types.size() < 3) {
        const std::optional<std::uint64_t> type = record.Varint(at);
        if (!type) return std::nullopt;
        types.push_back(*type);
    }
    if (types.size() != 2 || at != *headerSize) return std::nullopt;
    constexpr std::size_t kIntegerSizes[] = {0, 1, 2, 3, 4, 6, 8, 8};
    Column columns[2];
    std::size_t body = at;
    for (int i = 0; i < 2; ++i) {
        const std::uint64_t type = types[static_cast<std::size_t>(i)];
        if (type == 10 || type == 11) return std::nullopt;
        const std::size_t size = type < 8 ? kIntegerSizes[type] : type < 12 ? 0 : (type - 12) / 2;
        if (body + size > payload.size()) return std::nullopt;
        columns[i] = {type, payload.substr(body, size)};
        body += size;
    }
    if (columns[0].type < 13 || columns[0].type % 2 == 0) return std::nullopt;
    const Column& value = columns[1];
    std::optional<Value> decoded;
    if (value.type >= 1 && value.type <= 6) {
        // Big-endian two's complement of one to eight bytes.
        std::uint64_t bits = (static_cast<std::uint8_t>(value.body[0]) & 0x80) ? ~0ull : 0;
        for (char c : value.body) bits = bits << 8 | static_cast<std::uint8_t>(c);
        decoded = Value(static_cast<std::int64_t>(bits));
    } else if (value.type == 7) {
        std::uint64_t bits = 0;
        for (char c : value.body) bits = bits << 8 | static_cast<std::uint8_t>(c);
        double real;
        std::memcpy(&real, &bits, sizeof real);
        decoded = Value(real);
    } else if (value.type == 8 || value.type == 9) {
        decoded = Value(std::int64_t{value.type == 9 ? 1 : 0});
    } else if (value.type >= 13 && value.type % 2 == 1) {
        decoded = Value(std::string(value.body));
    }
    return std::pair{std::string(columns[0].body), std::move(decoded)};
}

// Reads the file's pages as the format lays them out: a header on page 1 with the page size and
// the list of free pages, then b-tree pages. The preference table keeps its rows, key and value
// together, in index b-tree pages, leaves and interior pages alike.
class PageReader {
  public:
    PageReader(std::string bytes, Salvage& salvage) : bytes_(std::move(bytes)), salvage_(salvage) {}

    void ReadInto(Found& found) {
        if (!ReadHeader()) return;
        MarkFreePages();
        std::vector<bool> read(pageCount_ + 1, false);
        for (std::size_t page = 2; page <= pageCount_; ++page) {
            if (!free_[page]) read[page] = ReadPage(page, found);
        }
        // Only pages the tree leads to count as lost: a free page may hold anything.
        std::sort(children_.begin(), children_.end());
        children_.erase(std::unique(children_.begin(), children_.end()), children_.end());
        for (const std::uint32_t child : children_) {
            if (child > pageCount_ || !read[child]) ++salvage_.unreadablePages;
        }
    }

  private:
    static constexpr std::string_view kMagic{"SQLite format 3\0", 16};

    Bytes Page(std::size_t page) const {
        return Bytes(std::string_view(bytes_).substr((page - 1) * pageSize_, usable_));
    }

    // A first page too damaged to say gives the usual page size.
    bool ReadHeader() {
        const Bytes header(bytes_);
        if (std::string_view(bytes_).substr(0, kMagic.size()) == kMagic) {
            const std::uint32_t size = header.Big(16, 2).value_or(0);
            pageSize_ = size == 1 ? 65536 : size;
            usable_ = pageSize_ - header.Big(20, 1).value_or(0);
        }
        if (pageSize_ < 512 || pageSize_ > 65536 || (pageSize_ & (pageSize_ - 1)) != 0 ||
            usable_ < 480) {
            return false;
        }
        pageCount_ = bytes_.size() / pageSize_;
        free_.assign(pageCount_ + 1, false);
        return pageCount_ > 0;
    }

    bool InRange(std::uint32_t page) const { return page >= 2 && page <= pageCount_; }

    void MarkFreePages() {
        std::uint32_t trunk = Bytes(bytes_).Big(32, 4).value_or(0);
        while (InRange(trunk) && !free_[trunk]) {
            free_[trunk] = true;
            const Bytes page = Page(trunk);
            const std::uint32_t leaves = page.Big(4, 4).value_or(0);
            for (std::uint32_t i = 0; i < leaves; ++i) {
                const std::optional<std::uint32_t> leaf = page.Big(8 + 4 * std::size_t{i}, 4);
                if (!leaf) break;
                if (InRange(*leaf)) free_[*leaf] = true;
            }
            trunk = page.Big(0, 4).value_or(0);
        }
    }

    // False for a page that is no page of the preference table.
    bool ReadPage(std::size_t number, Found& found) {
        const Bytes page = Page(number);
        const std::uint32_t type = page.Big(0, 1).value_or(0);
        constexpr std::uint32_t kIndexInterior = 2, kIndexLeaf = 10;
        if (type != kIndexInterior && type != kIndexLeaf) return false;
        const bool interior = type == kIndexInterior;
        const std::size_t headerSize = interior ? 12 : 8;
        if (interior) children_.push_back(page.Big(8, 4).value_or(0));
        const std::size_t cells = page.Big(3, 2).value_or(0);
        if (headerSize + 2 * cells > usable_) return false;
        // The most a cell holds on its page; the rest of a longer row is on overflow pages.
        const std::size_t mostLocal = (usable_ - 12) * 64 / 255 - 23;
        for (std::size_t i = 0; i < cells; ++i) {
            const std::optional<std::uint32_t> offset = page.Big(headerSize + 2 * i, 2);
            if (!offset) {
                salvage_.lostValues += static_cast<int>(cells - i);
                break;
            }
            if (interior) children_.push_back(page.Big(*offset, 4).value_or(0));
            std::size_t at = *offset + (interior ? 4 : 0);
            const std::optional<std::uint64_t> size = page.Varint(at);
            const std::string_view payload =
                size && *size <= mostLocal ? page.Part(at, *size) : std::string_view();
            auto row = payload.empty() ? std::nullopt : DecodeRow(payload);
            if (!row) {
                ++salvage_.lostValues;
                continue;
            }
            if (row->second) found.emplace(std::move(row->first), std::move(*row->second));
        }
        return true;
    }

    std::string bytes_;
    Salvage& salvage_;
    std::size_t pageSize_ = 4096;
    std::size_t usable_ = 4096;
    std::size_t pageCount_ = 0;
    std::vector<bool> free_;
    // The pages that interior pages of the table point to.
    std::vector<std::uint32_t> children_;
};

std::optional<std::string> ReadBytes(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size > kMostBytesRead) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

Salvage SalvageFrom(const fs::path& file) {
    Salvage salvage;
    Found found;
    Found throughSqlite;
    {
        const ReadOnlyDatabase db(file);
        ReadThroughSqlite(db, throughSqlite);
        if (PagesMayBeRead(db)) {
            if (std::optional<std::string> bytes = ReadBytes(file)) {
                PageReader(std::move(*bytes), salvage).ReadInto(found);
            }
        }
    }
    // What SQLite reads is the newest: it sees the log too.
    for (auto& [key, value] : throughSqlite) found.insert_or_assign(key, std::move(value));
    salvage.entries.reserve(found.size());
    for (auto& [key, value] : found) salvage.entries.push_back({key, std::move(value)});
    return salvage;
}

}  // namespace lf
