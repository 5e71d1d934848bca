#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lf {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine's debug log. Lines go to the console (stderr) unless muted, to the log file
// while one is open, and to every capture that is open, which is how tests read them.
class Debug {
  public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // The console is quiet below this level; captures see everything.
    static void SetConsoleLevel(LogLevel level);
    static LogLevel consoleLevel();
    static void SetConsoleEnabled(bool enabled);
    static bool consoleEnabled();
};

// Keeps every line of this run in a file while it lives, whatever the console shows, so a
// player can attach it to a bug report. The previous file is kept beside it as "NAME.1";
// a run that logs more than kLimit bytes moves on to a fresh file the same way.
class LogFile {
  public:
    static constexpr std::size_t kLimit = 1 << 20;

    // Makes the folder when needed; a file that cannot be opened keeps nothing (see open()).
    explicit LogFile(std::filesystem::path file);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool open() const { return file_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

  private:
    friend class Debug;
    void Open();
    void Write(const char* level, std::string_view text);

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::size_t written_ = 0;
};

// Records every log line written while it lives. Captures nest.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    // Lines of the given level, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    std::size_t Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

  private:
    friend class Debug;
    std::vector<LogLine> lines_;
};

}  // namespace lf
