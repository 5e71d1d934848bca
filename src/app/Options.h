#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lf::app {

struct Options {
    bool help = false;
    bool version = false;
    bool verbose = false;  // every log line on the terminal, not only warnings and errors
    bool headless = false;
    std::optional<std::uint64_t> frames;
    std::optional<double> seconds;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    bool offline = false;
    // The simulated advertising network.
    std::optional<double> adsFill;
    std::optional<double> adsLatency;
    std::optional<double> adsShowFail;
    std::string adsViewer;  // "watch" or "close"; empty: watch
    bool adsDebug = false;
    std::string scene;  // empty: the game's own
    bool autostart = false;
    bool autopilot = false;
    std::optional<double> autopilotRevive;  // share of its game overs it revives
    bool frameStats = false;
    std::optional<int> fps;  // the most pictures a window draws a second
    std::string record;      // a replay file to write
    std::string replay;      // a replay file to play
    std::string screenshot;
    std::optional<std::uint64_t> screenshotFrame;
    std::optional<double> screenshotSeconds;
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line was understood
};

ParsedOptions ParseOptions(const std::vector<std::string>& arguments);
std::string Usage();

// One option as its declaration describes it, for the manual page.
struct OptionEntry {
    std::string names;  // "-v, --verbose"
    std::string value;  // "N", empty for a flag
    std::string help;
};
std::vector<OptionEntry> OptionEntries();
// The keys and the pad, as the help's last lines tell them.
std::string ControlsText();

}  // namespace lf::app
