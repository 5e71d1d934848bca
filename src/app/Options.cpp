#include "app/Options.h"

#include <charconv>

namespace lf::app {

namespace {
template <class Number>
bool ParseNumber(const std::string& text, Number& out) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && stop == end;
}
}  // namespace

std::string Usage() {
    return "Usage: lanefire [options]\n"
           "\n"
           "Lanefire, an endless driving game. Without options it opens a window and plays.\n"
           "\n"
           "Options:\n"
           "  --help           show this text and exit\n"
           "  --headless       run without a window, sound or GPU, with a fixed frame time\n"
           "                   of 1/30 s and no sleeping (for tests, bots and benchmarks)\n"
           "  --frames N       stop after N frames\n"
           "  --seconds S      stop after S seconds of game time\n"
           "                   (headless runs stop after 10 s unless told otherwise)\n"
           "  --seed N         seed the game's random numbers, to replay a run exactly\n"
           "  --data-dir DIR   keep the saved game (preferences) in DIR instead of\n"
           "                   $LANEFIRE_DATA_DIR or $XDG_DATA_HOME/lanefire\n"
           "  --offline        behave as a phone without internet\n"
           "  --scene NAME     play another scene (RenderCheck shows what the renderer draws)\n"
           "  --autostart      start a run at once, as the play button would\n"
           "  --screenshot FILE  write a PNG of the window, then quit (needs a window)\n"
           "  --at-frame N     ... after frame N (default 1)\n"
           "  --at-seconds S   ... or once S seconds of game time have passed\n"
           "\n"
           "In the window: swipe with the mouse, or use the arrow keys or W A S D; F12 saves a\n"
           "screenshot; Escape quits.\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    Options& options = parsed.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) {
                parsed.error = argument + " needs a value";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--offline") {
            options.offline = true;
        } else if (argument == "--autostart") {
            options.autostart = true;
        } else if (argument == "--frames") {
            std::uint64_t frames = 0;
            if (!value(text)) break;
            if (!ParseNumber(text, frames)) {
                parsed.error = "--frames needs a whole number, not \"" + text + "\"";
                break;
            }
            options.frames = frames;
        } else if (argument == "--seconds") {
            double seconds = 0;
            if (!value(text)) break;
            if (!ParseNumber(text, seconds) || seconds < 0) {
                parsed.error = "--seconds needs a number of seconds, not \"" + text + "\"";
                break;
            }
            options.seconds = seconds;
        } else if (argument == "--seed") {
            std::uint64_t seed = 0;
            if (!value(text)) break;
            if (!ParseNumber(text, seed)) {
                parsed.error = "--seed needs a whole number, not \"" + text + "\"";
                break;
            }
            options.seed = seed;
        } else if (argument == "--scene") {
            if (!value(options.scene)) break;
        } else if (argument == "--screenshot") {
            if (!value(options.screenshot)) break;
        } else if (argument == "--at-frame") {
            std::uint64_t frame = 0;
            if (!value(text)) break;
            if (!ParseNumber(text, frame)) {
                parsed.error = "--at-frame needs a whole number, not \"" + text + "\"";
                break;
            }
            options.screenshotFrame = frame;
        } else if (argument == "--at-seconds") {
            double seconds = 0;
            if (!value(text)) break;
            if (!ParseNumber(text, seconds) || seconds < 0) {
                parsed.error = "--at-seconds needs a number of seconds, not \"" + text + "\"";
                break;
            }
            options.screenshotSeconds = seconds;
        } else if (argument == "--data-dir") {
            if (!value(options.dataDir)) break;
            if (options.dataDir.empty()) {
                parsed.error = "--data-dir needs a folder";
                break;
            }
        } else {
            parsed.error = "unknown option \"" + argument + "\"";
            break;
        }
    }
    if (parsed.error.empty() && (options.screenshotFrame || options.screenshotSeconds) &&
        options.screenshot.empty()) {
        parsed.error = "--at-frame and --at-seconds go with --screenshot FILE";
    }
    return parsed;
}

}  // namespace lf::app
