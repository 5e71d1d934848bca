// Any bytes, read as a replay file. What the reader takes must write back into a file that
// reads again to the same text, and its clock must read as the daily reward reads it; what it
// refuses must say where and why, on one line.

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "app/Runner.h"
#include "platform/core/GameName.h"
#include "platform/replay/InputRecording.h"
#include "platform/replay/ReplayFile.h"
#include "platform/system/Clock.h"
#include "services/DateTime.h"

namespace {

using namespace std::chrono_literals;

// The version the input claims, so that the seeds stay useful when the game's version moves on.
std::string ClaimedVersion(std::string_view text) {
    constexpr std::string_view kMark = "\nversion ";
    const std::size_t at = text.find(kMark);
    if (at == std::string_view::npos) return "";
    const std::size_t from = at + kMark.size();
    return std::string(text.substr(from, text.find_first_of("\r\n", from) - from));
}

const std::filesystem::path& ScratchFile() {
    static const std::filesystem::path file = [] {
        std::string pattern = std::filesystem::temp_directory_path() / "lanefire-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern) / "written.replay";
    }();
    return file;
}

std::string Written(const lf::Replay& replay) {
    std::string error;
    std::unique_ptr<lf::ReplayWriter> writer =
        lf::ReplayWriter::Open(ScratchFile(), replay.header, error);
    if (!writer) std::abort();
    for (const lf::ReplayFrame& frame : replay.frames) writer->WriteFrame(frame);
    if (!replay.end.empty() && !writer->WriteEnd(replay.end)) std::abort();
    writer.reset();
    std::ifstream in(ScratchFile(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The clock as the replay sets it at its first and after its last frame.
void ReadTheClock(const lf::ReplayHeader& header, double seconds) {
    lf::Clock::SetUtcOffset(std::chrono::seconds(header.utcOffset));
    for (const double at : {0.0, seconds}) {
        lf::Clock::SetNow(lf::RecordedClock(header.clockStart, at));
        const Tarvo::DateTime now = Tarvo::DateTime::Now();
        const std::int64_t due = Tarvo::DateTimeBinary::FromLocal(now + Tarvo::TimeSpan(6h));
        const std::optional<Tarvo::DateTime> read = Tarvo::DateTimeBinary::ToDateTime(due);
        if (!read || *read - now != Tarvo::TimeSpan(6h)) std::abort();
    }
    lf::Clock::SetNow(std::nullopt);
    lf::Clock::SetUtcOffset(std::nullopt);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lf::SetGameName(lf::app::kGameName);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string version = ClaimedVersion(text);
    const lf::ReplayReading reading = lf::ParseReplay(text, version);
    if (!reading.replay) {
        if (reading.error.empty() || reading.error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    const lf::Replay& replay = *reading.replay;
    double seconds = 0;
    for (const lf::ReplayFrame& frame : replay.frames) seconds += frame.elapsed;
    ReadTheClock(replay.header, seconds);

    const std::string written = Written(replay);
    const lf::ReplayReading again = lf::ParseReplay(written, version);
    if (!again.replay || Written(*again.replay) != written) std::abort();
    return 0;
}
