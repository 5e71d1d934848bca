/*
 * Sends each log line to the open captures, the current log file and the console, all found
 * through one shared state. Debug's calls end in Write, which does the sending. Captures and log
 * files enter themselves in that state when constructed and leave it when destroyed, so the raw
 * pointers it holds stay valid only as long as those destructors run.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace lf {

namespace {
struct LogState {
    std::vector<LogCapture*> captures;
    LogFile* file = nullptr;
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;
};

// Built on first use, so logging works even from another file's static initialisers.
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Debug::Log(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Debug::LogWarning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Debug::LogError(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Debug::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    for (LogCapture* capture : state.captures) {
        capture->lines_.push_back({level, std::string(text)});
    }
    if (state.file) state.file->Write(LogLevelName(level), text);
    // The level and the mute apply to the console alone; captures and the file have had the line
    // by now.
    if (state.consoleEnabled && level >= state.consoleLevel) {
        // A string_view need not end in a zero byte, so the length is passed along.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
}

void Debug::SetConsoleLevel(LogLevel level) {
    State().consoleLevel = level;
}
LogLevel Debug::consoleLevel() {
    return State().consoleLevel;
}
void Debug::SetConsoleEnabled(bool enabled) {
    State().consoleEnabled = enabled;
}
bool Debug::consoleEnabled() {
    return State().consoleEnabled;
}

LogFile::LogFile(std::filesystem::path file) : path_(std::move(file)) {
    std::error_code ignored;  // a folder that cannot be made fails the open below
    std::filesystem::create_directories(path_.parent_path(), ignored);
    Open();
    // The latest file to open receives the lines, in place of any earlier one.
    if (file_) State().file = this;
}

LogFile::~LogFile() {
    // A newer LogFile may have taken over; it must stay registered when this one goes.
    if (State().file == this) State().file = nullptr;
    if (file_) std::fclose(file_);
}

// The file before is kept, one generation only, so the log never grows without end.
void LogFile::Open() {
    if (file_) std::fclose(file_);
    std::error_code ignored;  // no earlier file, or one that cannot move: it is written over
    std::filesystem::rename(path_, path_.string() + ".1", ignored);
    file_ = std::fopen(path_.c_str(), "w");
    written_ = 0;
    // Line by line, so the lines before a crash are in the file.
    if (file_) std::setvbuf(file_, nullptr, _IOLBF, 0);
}

void LogFile::Write(const char* level, std::string_view text) {
    if (!file_) return;
    // Tested before writing, so a file may pass the limit by its last line: at 1048570 bytes a
    // 100-byte line still goes in, and the next one starts a fresh file.
    if (written_ > kLimit) {
        Open();
        if (!file_) return;
    }
    const int wrote =
        std::fprintf(file_, "[%s] %.*s\n", level, static_cast<int>(text.size()), text.data());
    // A failed fprintf returns a negative number, which would become a huge size in the cast.
    if (wrote > 0) written_ += static_cast<std::size_t>(wrote);
}

LogCapture::LogCapture() {
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& captures = State().captures;
    // Removed by value, as captures need not end in the reverse of the order they began.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.level == level && line.text == text;
    });
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> texts;
    for (const LogLine& line : lines_) {
        if (line.level == level) texts.push_back(line.text);
    }
    return texts;
}

// Matches the whole line exactly, not a part of it.
std::size_t LogCapture::Count(std::string_view text) const {
    return static_cast<std::size_t>(std::count_if(
        lines_.begin(), lines_.end(), [&](const LogLine& line) { return line.text == text; }));
}

}  // namespace lf
