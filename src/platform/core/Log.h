#pragma once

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

// The engine's debug log. Lines go to the console (stderr) unless muted, and to every
// capture that is open, which is how tests read them.
class Debug {
  public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // The console is quiet below this level; captures see everything.
    static void SetConsoleLevel(LogLevel level);
    static void SetConsoleEnabled(bool enabled);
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
