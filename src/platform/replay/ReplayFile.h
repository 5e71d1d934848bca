#pragma once

// A replay file: everything a run was given, so that it can be played again frame for frame.
// It is text, one item per line, words separated by one space; strings are quoted with C
// escapes (\\ \" \n \r \t \xHH). Lines starting with '#' are comments; a line may end in CR LF.
// The header comes in this order:
//
//   sunlane-replay 1                     the format, after the game's folder name
//   version 0.1                          the game's version: another one's frames would differ
//   seed 42                              the engine's random seed
//   clock 1766536115123456789 3600       the wall clock at the start (nanoseconds since 1970
//                                        UTC, before 2200) and the local zone's offset from UTC
//                                        in seconds (at most 18 hours either way); during the
//                                        run the clock moves with the frames' time
//   screen 540 960                       the picture's size in pixels
//   network local-network                internet reachability: offline, mobile-data or
//                                        local-network
//   ads 1 0.5 0 watch                    the simulated ad network: fill rate, load latency,
//                                        show-fail rate, viewer (watch, close or person)
//   option autostart 1                   any number: what the application set up the run with
//   pref int "HIGHSCORE" 12              any number: the saved game at the start, one value a
//   pref float "Volume" 0.5              line (int, float or string)
//   pref string "UnlockedCharacters" "0,1"
//
// Then one block per frame the driver ran, paused ones included:
//
//   frame 0.033333333333333333           the elapsed time the driver gave the frame
//   size 540 960                         the picture was resized before the frame
//   overlay down 470 900                 the pointer on the open overlay (down, move, up,
//   overlay back                         cancel; pixels from the bottom left), or the back key
//   touch down 0 270.5 480               input events applied in the frame's input stage, in
//   touch move 0 270.5 500               order: touch down|move|up FINGER X Y, touch cancel
//   key down Space                       FINGER, key down|up NAME, pad down|up BUTTON,
//   focus lost                           focus lost|gained
//
// and last, once the recorded run ended, its end state as the game printed it:
//
//   end 612 frames (150 paused), score 23, ...
//
// Numbers are written so that they read back exactly (17 digits for doubles, 9 for floats).
// Each is checked on reading: sizes from 1 to 65536 pixels, frame times and latencies from 0
// to 1e12 s, rates from 0 to 1, no float that is not finite. Control characters appear only
// escaped, in strings.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Overlay.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Application.h"

namespace lf {

inline constexpr int kReplayFormat = 1;

// What the pointer or the back key did to the open overlay (an advert) before a frame.
struct OverlayInput {
    enum class Kind { Pointer, Back };
    Kind kind = Kind::Pointer;
    PointerPhase phase = PointerPhase::Began;
    Vec2 position{0, 0};
    bool operator==(const OverlayInput&) const = default;
};

struct ReplayFrame {
    double elapsed = 0;
    // The picture's size during the frame.
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<OverlayInput> overlay;  // given before the frame ran
    std::vector<InputEvent> events;     // applied at its input stage, in order
};

// A setting of the application's own, with the line it was read from for its error messages.
struct ReplayOption {
    std::string name;
    std::string value;
    int line = 0;
};

struct ReplayHeader {
    std::string version;
    std::uint64_t seed = 0;
    std::int64_t clockStart = 0;  // nanoseconds since 1970 UTC
    std::int64_t utcOffset = 0;   // seconds
    int screenWidth = 0;
    int screenHeight = 0;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    ads::AdNetworkSettings ads;
    std::vector<ReplayOption> options;
    std::vector<PrefsEntry> prefs;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;
    std::string end;  // empty when the recorded run never ended (it was killed)
};

struct ReplayReading {
    std::optional<Replay> replay;
    // When it could not be read: one line, "line N: what was wrong" where a line is to blame.
    std::string error;
};

// Reads a whole replay made by `version` of the game; one made by another version is refused.
ReplayReading ReadReplay(const std::filesystem::path& file, std::string_view version);
ReplayReading ParseReplay(std::string_view text, std::string_view version);

// Writes a replay as the run goes; each frame reaches the file whole, so a run that is killed
// leaves a file that still replays up to its last frame.
class ReplayWriter {
  public:
    // Null, with `error` saying why, when the file cannot be written.
    static std::unique_ptr<ReplayWriter> Open(const std::filesystem::path& file,
                                              const ReplayHeader& header, std::string& error);
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    void WriteFrame(const ReplayFrame& frame);
    // The end state closes the file; false when anything failed to reach the disk.
    bool WriteEnd(std::string_view endState);

  private:
    explicit ReplayWriter(std::FILE* file) : file_(file) {}
    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));

    std::FILE* file_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    bool failed_ = false;
};

}  // namespace lf
