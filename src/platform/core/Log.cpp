/*
 * Sends each log line to every registered LogCapture and then, if level and switch allow, to
 * stderr. The three Log functions all go through Write, which reads the shared LogState. A capture
 * registers itself when constructed and leaves when destroyed, so it collects the lines written
 * during its own lifetime.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace lf {

namespace {
struct LogState {
    std::vector<LogCapture*> captures;
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;
};

// Created on first use, so logging does not depend on the order in which static objects are
// initialised.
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
    // Captures come before the console filter, so they receive lines of every level even with the
    // console off.
    for (LogCapture* capture : state.captures) {
        capture->lines_.push_back({level, std::string(text)});
    }
    // The comparison relies on the enumerators of LogLevel rising with severity.
    if (state.consoleEnabled && level >= state.consoleLevel) {
        // The length is passed along because a string_view need not end in a zero character.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
}

void Debug::SetConsoleLevel(LogLevel level) {
    State().consoleLevel = level;
}
void Debug::SetConsoleEnabled(bool enabled) {
    State().consoleEnabled = enabled;
}

LogCapture::LogCapture() {
    State().captures.push_back(this);
}

// Takes the pointer out of the list, since Write would otherwise go on using a destroyed capture.
LogCapture::~LogCapture() {
    auto& captures = State().captures;
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

// Matches whole lines, not parts: "load" does not find "loaded".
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

std::size_t LogCapture::Count(std::string_view text) const {
    return static_cast<std::size_t>(std::count_if(
        lines_.begin(), lines_.end(), [&](const LogLine& line) { return line.text == text; }));
}

}  // namespace lf
