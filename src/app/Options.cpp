/*
 * Declares the command line once, in MakeParser, and draws parsing, the help, the option list and
 * the controls text from that. The parser writes straight into the Options object it was made
 * with, so that object must outlive the parse; functions that want only the descriptions give it a
 * throwaway one. Numbers arrive as text and pass through the Read functions, which accept the
 * whole text or throw. ParseOptions catches what is thrown and returns it as text.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <memory>

#include "app/RenderCheckScene.h"
#include "content/Scene.h"
#include "platform/core/NumberText.h"

namespace lf::app {

namespace {

// Far beyond any real run, yet small enough that game time still counts single frames there
// and a frame count stays exact.
constexpr double kMaximumSeconds = 1e12;

// The scenes Run registers.
std::vector<std::string> SceneNames() {
    // The check of --scene accepts just these names, so a scene registered but not listed here
    // cannot be chosen.
    return {content::kMainScene, kRenderCheckScene};
}

std::uint64_t ReadWholeNumber(const std::string& option, const std::string& text) {
    std::uint64_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // The number must reach the end of the text: from "12x" from_chars reads 12 and stops at the
    // x, which is refused here. An empty text, a minus sign or a number beyond 64 bits comes back
    // as an error.
    if (error != std::errc() || stop != end) {
        throw CLI::ValidationError(option + " needs a whole number, not \"" + text + "\"");
    }
    return number;
}

double ReadSeconds(const std::string& option, const std::string& text) {
    double seconds = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = ReadChars(text.data(), end, seconds);
    // The test for a finite number is what stops a NaN: it is neither below 0 nor above the
    // maximum, so both comparisons would let it through.
    if (error != std::errc() || stop != end || !std::isfinite(seconds) || seconds < 0 ||
        seconds > kMaximumSeconds) {
        throw CLI::ValidationError(option + " needs a number of seconds from 0 to 1e12, not \"" +
                                   text + "\"");
    }
    return seconds;
}

// Both ends belong to the range: 0 and 1 are valid shares, while 1.01 and -0.1 throw.
double ReadShare(const std::string& option, const std::string& text) {
    double share = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = ReadChars(text.data(), end, share);
    if (error != std::errc() || stop != end || !std::isfinite(share) || share < 0 || share > 1) {
        throw CLI::ValidationError(option + " needs a number from 0 to 1, not \"" + text + "\"");
    }
    return share;
}

// The error message prints this limit too, so the two change together.
constexpr int kMostFramesASecond = 1000;

int ReadFrameRate(const std::string& option, const std::string& text) {
    int rate = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, rate);
    // Zero must not pass, because the runner takes a cap of 0 for no cap at all. A minus sign is
    // read by from_chars for a signed type, so -5 gets this far and fails the lower bound.
    if (error != std::errc() || stop != end || rate < 1 || rate > kMostFramesASecond) {
        throw CLI::ValidationError(option + " needs a whole number of frames a second from 1 to " +
                                   std::to_string(kMostFramesASecond) + ", not \"" + text + "\"");
    }
    return rate;
}

// An empty value would read as the option left out.
CLI::Validator NotEmpty(const std::string& what) {
    // A validator answers with an empty string to accept a value and with the reason to refuse it.
    // The lambda keeps its own copy of the words, as it runs long after this call has returned.
    return CLI::Validator(
        [what](const std::string& value) { return value.empty() ? "needs " + what : ""; }, "");
}

// The value is asked for as a string so that ReadShare decides what is valid and words the error.
// The name is captured by copy and the target by reference; an option not given leaves the target
// empty, which lets the runner keep its own default.
CLI::Option* AddShare(CLI::App& app, const std::string& name, std::optional<double>& out,
                      const std::string& help) {
    return app
        .add_option_function<std::string>(
            name, [name, &out](const std::string& text) { out = ReadShare(name, text); }, help)
        ->type_name("RATE");
}

// The returned pointer belongs to the parser; callers use it to tie options together with needs
// and excludes.
CLI::Option* AddWholeNumber(CLI::App& app, const std::string& name,
                            std::optional<std::uint64_t>& out, const std::string& help) {
    return app
        .add_option_function<std::string>(
            name, [name, &out](const std::string& text) { out = ReadWholeNumber(name, text); },
            help)
        ->type_name("N");
}

// Serves game time and the real seconds of --ads-latency alike, so both have the same range.
CLI::Option* AddSeconds(CLI::App& app, const std::string& name, std::optional<double>& out,
                        const std::string& help) {
    return app
        .add_option_function<std::string>(
            name, [name, &out](const std::string& text) { out = ReadSeconds(name, text); }, help)
        ->type_name("S");
}

// The help shows an option's value name only: a check's own description would follow it.
CLI::Validator Quiet(CLI::Validator check) {
    // Clears the text on its own copy of the check, which goes on refusing values as before.
    check.description("");
    return check;
}

// Shows an option's value name only; which options go together, the errors tell.
class HelpFormatter : public CLI::Formatter {
  public:
    // A type size of 0 marks a flag, which takes no value and gets nothing after its name; --seed
    // gets " N". Replacing the library's method also drops its notes on needed and excluded
    // options.
    std::string make_option_opts(const CLI::Option* option) const override {
        return option->get_type_size() == 0 ? "" : " " + option->get_type_name();
    }
};

// Every option once: its name, its value's check and its line in the help.
std::unique_ptr<CLI::App> MakeParser(Options& options) {
    auto app = std::make_unique<CLI::App>(
        "Lanefire, an endless driving game. Without options it opens a window and plays.",
        "lanefire");
    app->formatter(std::make_shared<HelpFormatter>());
    app->footer(
        "In the window: clicks are taps; swipe with the mouse, or use the arrow keys or W A S D.\n"
        "Outside a run the arrow keys move the highlight between the buttons and Enter or Space\n"
        "presses it (play, restart); Space fires a rocket in a run, P pauses and resumes a run,\n"
        "Escape closes an open advert or panel, pauses a run or quits from a screen, F3 shows the\n"
        "frame figures, F11 toggles full screen, F12 saves a screenshot.\n"
        "A game controller: the d-pad or left stick changes lane and boosts, and moves the\n"
        "highlight; A presses, B goes back, X or a shoulder button fires a rocket, Start pauses.");
    // Taken as given, so that a repeated option gets the reason of RepeatedOption.
    app->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // This flag is not tied to options.help: the parser throws CallForHelp, and ParseOptions sets
    // the field when it catches that.
    app->set_help_flag("-h,--help", "show this text and exit");
    app->add_flag("--version", options.version, "print the version and exit");
    app->add_flag("-v,--verbose", options.verbose,
                  "show every log line, not only warnings and errors");

    // Kept for the options that need a window, --fps and --screenshot, to exclude.
    CLI::Option* headless = app->add_flag("--headless", options.headless,
                                          "no window, sound or GPU; 1/30 s frames, no sleeping");
    // An exclusion holds in both directions, so --seconds and --replay name this option and
    // nothing needs adding here.
    CLI::Option* frames = AddWholeNumber(*app, "--frames", options.frames, "stop after N frames");
    AddSeconds(*app, "--seconds", options.seconds,
               "stop after S seconds of game time (headless: 10 s)")
        ->excludes(frames);
    AddWholeNumber(*app, "--seed", options.seed,
                   "seed the random numbers (the same seed, the same road)");
    app->add_option("--data-dir", options.dataDir, "keep the saved game in DIR")
        ->type_name("DIR")
        ->check(NotEmpty("a folder"));
    app->add_flag("--offline", options.offline, "play as if offline: no adverts, no revivals");
    AddShare(*app, "--ads-fill", options.adsFill, "share of advert requests filled (default 1)");
    AddSeconds(*app, "--ads-latency", options.adsLatency,
               "real seconds an advert request takes (default 0.5)");
    AddShare(*app, "--ads-show-fail", options.adsShowFail,
             "share of adverts that fail to open (default 0)");
    // Matters to a headless run only: in a window the runner sets the viewer to the person,
    // whatever is given here.
    app->add_option("--ads-viewer", options.adsViewer,
                    "a headless run's adverts: watched or closed early")
        ->type_name("watch|close")
        ->check(Quiet(CLI::IsMember({"watch", "close"})));
    app->add_flag("--ads-debug", options.adsDebug, "log the advert controller's diagnostics");
    app->add_option("--scene", options.scene,
                    "Main (the game) or RenderCheck (what the renderer draws)")
        ->type_name("NAME")
        ->check(Quiet(CLI::IsMember(SceneNames())));
    app->add_flag("--autostart", options.autostart, "press play at once, past the tutorial");
    app->add_flag("--autopilot", options.autopilot,
                  "let the game drive itself, restarting after a crash");
    AddShare(*app, "--autopilot-revive", options.autopilotRevive,
             "share of game overs the autopilot revives (default 0)")
        ->needs("--autopilot");
    app->add_flag("--frame-stats", options.frameStats,
                  "print the frame times (and draw calls) at exit");
    app->add_option_function<std::string>(
           "--fps",
           [&options](const std::string& text) { options.fps = ReadFrameRate("--fps", text); },
           "draw at most N pictures a second, without vsync")
        ->type_name("N")
        ->excludes(headless);
    // The scene's name is not among the things ReplaySession puts in the header, so a recording
    // keeps to the default scene, and a replay can count on that.
    CLI::Option* record =
        app->add_option("--record", options.record, "write the run into FILE, to replay it")
            ->type_name("FILE")
            ->check(NotEmpty("a file"))
            ->excludes("--scene");
    // Excludes what the recording settles itself: the length, the seed, the network, the adverts
    // and the autostart. The autopilot would add input of its own to the recorded one. Options
    // excluded by name must be declared above, as the library looks them up at once and throws
    // when one is unknown.
    app->add_option("--replay", options.replay,
                    "play the run recorded in FILE again, frame for frame")
        ->type_name("FILE")
        ->check(NotEmpty("a file"))
        ->excludes(record)
        ->excludes(frames)
        ->excludes("--seconds")
        ->excludes("--seed")
        ->excludes("--offline")
        ->excludes("--ads-fill")
        ->excludes("--ads-latency")
        ->excludes("--ads-show-fail")
        ->excludes("--ads-viewer")
        ->excludes("--scene")
        ->excludes("--autostart")
        ->excludes("--autopilot");
    CLI::Option* screenshot =
        app->add_option("--screenshot", options.screenshot, "write a PNG of the window, then quit")
            ->type_name("FILE")
            ->check(NotEmpty("a file"))
            ->excludes(headless);
    // Without --screenshot this number would have no effect, so it is refused rather than ignored.
    CLI::Option* atFrame =
        AddWholeNumber(*app, "--at-frame", options.screenshotFrame, "... after frame N (default 1)")
            ->needs(screenshot);
    // Only one moment can be given. With neither, the picture is taken after frame 1, or at the
    // last frame of a replay.
    AddSeconds(*app, "--at-seconds", options.screenshotSeconds,
               "... or after S seconds of game time")
        ->needs(screenshot)
        ->excludes(atFrame);
    return app;
}

// One value an option: a second one is more likely a slip than a change of mind.
std::string RepeatedOption(const CLI::App& parser) {
    // Counts the values given, not the one kept: "--seed 1 --seed 2" counts 2. With several
    // repeated options the first in order of declaration is reported, not the first typed.
    for (const CLI::Option* option : parser.get_options()) {
        if (option->count() > 1) return option->get_name() + " is given more than once";
    }
    return "";
}

}  // namespace

// Nothing is parsed here, so the throwaway options keep their defaults.
std::string Usage() {
    Options ignored;
    return MakeParser(ignored)->help();
}

std::vector<OptionEntry> OptionEntries() {
    Options ignored;
    const std::unique_ptr<CLI::App> parser = MakeParser(ignored);
    std::vector<OptionEntry> entries;
    for (const CLI::Option* option : parser->get_options()) {
        std::string names;
        // The library joins the names as "-v,--verbose"; the added space gives the ", " at which
        // the manual page splits them again.
        for (const char c : option->get_name(false, true)) {
            names += c;
            if (c == ',') names += ' ';
        }
        // The same test for a flag as in the help, so both show a value name for the same options.
        entries.push_back({names, option->get_type_size() == 0 ? "" : option->get_type_name(),
                           option->get_description()});
    }
    return entries;
}

// The text has several lines and is not escaped for any format; that is left to the caller.
std::string ControlsText() {
    Options ignored;
    return MakeParser(ignored)->get_footer();
}

// On an error the options may be partly filled, so a caller must look at the error before using
// them.
ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    const std::unique_ptr<CLI::App> parser = MakeParser(parsed.options);
    // The parser takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    // CallForHelp is itself a ParseError, so its handler has to stand first; the other way round,
    // asking for help would be reported as an error.
    try {
        // The policy of taking the last value lets a repeated option through, so repeats are
        // looked for once the parse has succeeded. A parse that throws skips that check and keeps
        // its own reason.
        parser->parse(reversed);
        parsed.error = RepeatedOption(*parser);
    } catch (const CLI::CallForHelp&) {
        parsed.options.help = true;
    } catch (const CLI::ParseError& error) {
        parsed.error = error.what();
    }
    return parsed;
}

}  // namespace lf::app
