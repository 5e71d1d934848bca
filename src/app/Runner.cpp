#include "app/Runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "app/Autopilot.h"
#include "app/FrameStatsOverlay.h"
#include "app/RenderCheckScene.h"
#include "app/ReplaySession.h"
#include "app/ScreenshotNotice.h"
#include "app/WindowIcon.h"
#include "content/Scene.h"
#include "platform/Platform.h"
#include "platform/core/FramePacer.h"
#include "platform/core/GameName.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/DesktopInput.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/gl/FontFiles.h"
#include "platform/system/Application.h"
#include "platform/system/DrawPace.h"
#include "platform/system/FrameDriver.h"
#include "platform/system/FrameStats.h"
#include "platform/system/UserFolders.h"
#include "platform/ui/Button.h"
#include "platform/window/Window.h"
#include "services/ShareUIController.h"
#include "ui/UIManager.h"

namespace lf::app {

namespace {

constexpr double kDefaultHeadlessSeconds = 10.0;
constexpr int kDesktopFrameRate = 60;
constexpr const char* kWindowWidthKey = "WindowWidth";
constexpr const char* kWindowHeightKey = "WindowHeight";
constexpr const char* kFullscreenKey = "Fullscreen";

std::uint64_t FreshSeed() {
    return std::random_device{}() ^
           static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::filesystem::path ScreenshotName(const std::filesystem::path& folder) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "lanefire-%Y%m%d-%H%M%S.png", &local);
    return folder / name;
}

std::string SceneOf(const Options& options) {
    return options.scene.empty() ? content::kMainScene : options.scene;
}

bool LoadFirstScene(const Options& options) {
    content::SetAdvertDebugs(options.adsDebug);
    content::RegisterScenes();
    RegisterRenderCheckScene();
    Scenes::LoadScene(SceneOf(options));
    return Scenes::HasPendingLoad();
}

// In a window the person in front of it watches or closes the adverts; a replay brings the
// settings it was recorded with.
void SetUpAdNetwork(const Options& options, ads::AdNetwork& network, bool windowed,
                    const ReplaySession& session) {
    ads::AdNetworkSettings& settings = network.settings();
    if (options.adsFill) settings.fillRate = *options.adsFill;
    if (options.adsLatency) settings.loadLatency = *options.adsLatency;
    if (options.adsShowFail) settings.showFailRate = *options.adsShowFail;
    if (windowed) {
        settings.viewer = ads::AdViewer::Person;
    } else if (options.adsViewer == "close") {
        settings.viewer = ads::AdViewer::CloseEarly;
    } else {
        settings.viewer = ads::AdViewer::WatchToEnd;
    }
    session.SetUpAdNetwork(network);
}

// The store falls back to memory when its folder cannot be used, and opens only when used.
std::string WhereTheDataWent() {
    const PrefsStore* store = Preferences::OpenStore();
    if (!store) return "saved game not opened";
    if (store->File().empty()) return "data in memory only (lost at exit)";
    return "data in " + store->File().parent_path().string();
}

// The game's scene reads the saved game in its first frame; the check scene never does.
bool PlaysTheGame(const Options& options) {
    const bool noFrames =
        (options.frames && *options.frames == 0) || (options.seconds && *options.seconds <= 0);
    return SceneOf(options) == content::kMainScene && !noFrames;
}

void Report(const Options& options, const char* how, std::uint64_t frames, std::uint64_t seed) {
    std::printf("Lanefire ran scene \"%s\" %s: %llu frames, %.2f s of game time, seed %llu, %s\n",
                SceneOf(options).c_str(), how, static_cast<unsigned long long>(frames),
                Time::time(), static_cast<unsigned long long>(seed), WhereTheDataWent().c_str());
}

// The size the player last gave the window. Read only from a saved game that exists, so
// that merely opening a window creates none.
WindowSettings RememberedWindow(const std::filesystem::path& dataDir) {
    WindowSettings settings;
    std::error_code error;
    if (!std::filesystem::exists(PrefsFileIn(dataDir), error)) return settings;
    const int width = Preferences::GetInt(kWindowWidthKey);
    const int height = Preferences::GetInt(kWindowHeightKey);
    if (width > 0 && height > 0) settings.size = WindowSize{width, height};
    settings.fullscreen = Preferences::GetInt(kFullscreenKey) != 0;
    return settings;
}

// A maximised or full-screen window's size is the screen's, not one the player chose.
void RememberWindowSize(const Window& window, WindowSize& remembered) {
    const WindowSize size = window.pointSize();
    if (window.maximized() || window.fullscreen() || size == remembered) return;
    Preferences::SetInt(kWindowWidthKey, size.width);
    Preferences::SetInt(kWindowHeightKey, size.height);
    remembered = size;
}

// The picture keeps the phone's shape whatever the window's: bars fill the rest.
void PlaceThePicture(const Window& window) {
    Screen::SetArea(
        Letterbox(window.width(), window.height(), Screen::kDefaultWidth, Screen::kDefaultHeight));
}

void ToggleFullscreen(Window& window) {
    if (window.SetFullscreen(!window.fullscreen())) {
        Preferences::SetInt(kFullscreenKey, window.fullscreen() ? 1 : 0);
    }
    PlaceThePicture(window);
}

// F12 shots go where Share saves its pictures, a folder nothing else may have made yet.
std::filesystem::path NewScreenshot() {
    const std::filesystem::path folder = ShareUIController::PicturesFolder();
    std::error_code ignored;  // a folder that cannot be made fails the write, which says so
    std::filesystem::create_directories(folder, ignored);
    return FreeFileName(ScreenshotName(folder));
}

std::string ScreenshotMessage(const std::filesystem::path& file, bool written) {
    if (!written) return "Could not save the screenshot in\n" + ShownFolder(file.parent_path());
    return "Screenshot saved to\n" + ShownFolder(file.parent_path()) + "\n" +
           file.filename().string();
}

// --autostart: once the first scene has started, the play button is pressed as a player would
// press it, past the tutorial of a first launch. Scenes without the screens are left alone.
class AutoStart {
  public:
    explicit AutoStart(Engine& engine)
        : engine_(engine), hook_(engine.AddHook(FrameStage::Callbacks, [this] { StartOnce(); })) {}
    ~AutoStart() { engine_.RemoveHook(hook_); }
    AutoStart(const AutoStart&) = delete;
    AutoStart& operator=(const AutoStart&) = delete;

  private:
    void StartOnce() {
        if (started_) return;
        started_ = true;
        UIManager* screens = UIManager::instance();
        if (!screens || !screens->playBtn) return;
        screens->HideTutorial();
        if (Button* play = screens->playBtn->GetComponent<Button>()) play->Click();
    }

    Engine& engine_;
    Engine::HookId hook_;
    bool started_ = false;
};

// What --autostart, --autopilot and --frame-stats add to a run, in either mode.
struct Helpers {
    Helpers(const Options& options, Engine& engine, Input& input) {
        if (options.autostart || options.autopilot) autostart.emplace(engine);
        if (options.autopilot) {
            autopilot.emplace(engine, input, options.autopilotRevive.value_or(0));
        }
    }
    std::optional<AutoStart> autostart;
    std::optional<Autopilot> autopilot;
};

void ReportHelpers(const Options& options, const Helpers& helpers, const FrameStats* stats,
                   bool windowed) {
    if (options.frameStats && stats) {
        const FrameStats::Summary summary = stats->Summarise();
        std::printf("Frame stats: %s\n", FrameStats::Describe(summary).c_str());
        if (windowed) std::printf("Frame rates: %s\n", FrameStats::DescribeRates(summary).c_str());
    }
    if (!helpers.autopilot) return;
    std::vector<double> survivals = helpers.autopilot->survivals();
    if (survivals.empty()) {
        std::printf("Autopilot: no crash\n");
        return;
    }
    std::sort(survivals.begin(), survivals.end());
    std::printf("Autopilot: %zu crashes, ", survivals.size());
    if (options.autopilotRevive) std::printf("%d revivals, ", helpers.autopilot->revivals());
    std::printf("the first after %.1f s, median survival %.1f s\n",
                helpers.autopilot->survivals().front(), survivals[(survivals.size() - 1) / 2]);
}

bool ReachedLimit(const Options& options, std::uint64_t frames) {
    if (options.frames) return frames >= *options.frames;
    if (options.seconds) return Time::time() + 1e-9 >= *options.seconds;
    return false;
}

std::uint64_t RunHeadlessFrames(const Options& options, const ReplaySession& session,
                                Engine& engine) {
    HeadlessDriver driver(engine);
    if (const Replay* replay = session.replay()) return driver.RunFrames(replay->frames.size());
    if (options.frames) return driver.RunFrames(*options.frames);
    return driver.RunSeconds(options.seconds.value_or(kDefaultHeadlessSeconds));
}

int RunHeadless(const Options& options, std::uint64_t seed, ReplaySession& session) {
    Application::SetHeadless(true);
    Engine engine({.seed = seed});
    Platform platform(engine, PlatformMode::Headless);
    SetUpAdNetwork(options, platform.ads(), false, session);
    if (!LoadFirstScene(options)) return 2;
    Helpers helpers(options, engine, platform.input());
    std::optional<FrameStats> stats;
    if (options.frameStats) stats.emplace(engine);
    if (!session.Start(engine, platform)) return 1;
    const std::uint64_t frames = RunHeadlessFrames(options, session, engine);
    Report(options, "headless", frames, seed);
    ReportHelpers(options, helpers, stats ? &*stats : nullptr, false);
    return session.Finish();
}

// A replay shows its recorded picture size; the player's remembered one is for playing.
WindowSettings WindowFor(const ReplaySession& session, const std::filesystem::path& dataDir) {
    const Replay* replay = session.replay();
    if (!replay) return RememberedWindow(dataDir);
    WindowSettings settings;
    settings.size = WindowSize{replay->header.screenWidth, replay->header.screenHeight};
    return settings;
}

// A windowed run's objects live on the heap: in the browser its frames run after the call
// that set them up has returned to the page.
class WindowedRun {
  public:
    WindowedRun(const Options& options, std::uint64_t seed, ReplaySession& session,
                std::unique_ptr<Window> window)
        : options_(options), seed_(seed), session_(session), window_(std::move(window)) {}

    // 0, or the exit code when the run cannot start.
    int Start() {
        PlaceThePicture(*window_);
        Application::SetHeadless(false);
        engine_.emplace(EngineSettings{.seed = seed_});
        platform_.emplace(*engine_, PlatformMode::Windowed, session_.soundEnds());
        SetUpAdNetwork(options_, platform_->ads(), true, session_);
        desktop_.emplace(platform_->input());
        if (!LoadFirstScene(options_)) return 2;
        helpers_.emplace(options_, *engine_, platform_->input());
        stats_.emplace(*engine_);
        statsOverlay_.emplace(*engine_, *stats_, platform_->renderer());
        screenshotNotice_.emplace(*engine_);
        if (!session_.Start(*engine_, *platform_)) return 1;
        desktopOverlay_ = session_.OverlayForTheDesktop(platform_->renderer().overlay());
        // Without a moment of its own, a replay's screenshot shows its last frame.
        shotAtTheEnd_ =
            session_.replay() && !options_.screenshotFrame && !options_.screenshotSeconds;
        rememberedSize_ = window_->pointSize();
        pacer_.emplace(*engine_, 1.0 / kDesktopFrameRate);
        calls_.defaultFrameRate = kDesktopFrameRate;
        calls_.passRate = [this] { return PassRate(); };
        calls_.frame = [this](double elapsed) { return Frame(elapsed); };
        // Nobody sees a hidden window: it draws again once the desktop has something to say.
        calls_.waitWhileHidden = [this] {
            if (window_->hidden()) window_->WaitForEvent();
        };
        calls_.waited = [this](FrameStats::Clock::duration wait) { stats_->ExcludeWait(wait); };
        calls_.finished = [this] { Finish(); };
        return 0;
    }

    const FrameCalls& calls() const { return calls_; }
    int code() const { return code_; }

  private:
    bool Frame(double elapsed) {
        if (engine_->quitRequested() || ReachedLimit(options_, frames_)) return false;
        Renderer& renderer = platform_->renderer();
        const DesktopEvents events = desktop_->Pump(window_->width(), window_->height(),
                                                    window_->pixelScale(), desktopOverlay_);
        if (events.quit) {
            engine_->RequestQuit();
            return false;
        }
        if (events.resized) {
            window_->RefreshSize();
            PlaceThePicture(*window_);
            RememberWindowSize(*window_, rememberedSize_);
        }
        // Losing the focus is the desktop's way of pausing the app: nothing may be lost.
        if (events.focusLost) Preferences::Save();
        if (events.screenshot) {
            screenshotNotice_->Hide();
            playersShot_ = NewScreenshot();
            renderer.RequestScreenshot(playersShot_);
        }
        if (events.frameStats) statsOverlay_->Toggle();
        if (events.fullscreen) ToggleFullscreen(*window_);

        pacer_->SetGameFrameTime(1.0 / FrameRateFor(calls_));
        if (!pacingChosen_ || pacer_->smooth() != Application::smoothMotion()) ChoosePacing();
        // The picture of a screenshot is its game frame's own, drawn as it stands.
        const bool lastFrame = takesScreenshot() && ShotDue();
        if (lastFrame) {
            screenshotNotice_->Hide();
            renderer.RequestScreenshot(options_.screenshot);
        }
        const FramePacer::Pass pass =
            lastFrame ? pacer_->Step() : pacer_->Advance(elapsed, GameFramesLeft());
        frames_ += static_cast<std::uint64_t>(pass.gameFrames - pass.pausedFrames);
        if (pass.drawn) Present();
        if (lastFrame) screenshotWritten_ = renderer.lastScreenshotWritten();
        // Said once taken: a pass that drew nothing has not taken it yet.
        if (!playersShot_.empty() && !renderer.screenshotPending()) {
            screenshotNotice_->Show(
                ScreenshotMessage(playersShot_, renderer.lastScreenshotWritten()));
            playersShot_.clear();
        }
        return !lastFrame && !ReachedLimit(options_, frames_);
    }

    bool ShotDue() const {
        if (shotAtTheEnd_) return session_.AtLastFrame();
        if (options_.screenshotSeconds) {
            const double step = pacer_->gameFrameTime() * Time::timeScale();
            return Time::time() + step + 1e-9 >= *options_.screenshotSeconds;
        }
        return frames_ + 1 >= options_.screenshotFrame.value_or(1);
    }

    static int FrameLimit(std::uint64_t frames) {
        return static_cast<int>(std::min<std::uint64_t>(frames, FramePacer::kNoLimit));
    }

    // Game frames until `seconds` of game time, at least one.
    int FramesUntil(double seconds) const {
        const double step = pacer_->gameFrameTime() * Time::timeScale();
        if (step <= 0) return FramePacer::kNoLimit;
        const double frames = std::ceil((seconds - Time::time()) / step - 1e-9);
        return static_cast<int>(std::clamp(frames, 1.0, double{FramePacer::kNoLimit}));
    }

    // A pass that catches up runs no game frame past the end of the run, nor the screenshot's.
    int GameFramesLeft() const {
        int left = FramePacer::kNoLimit;
        if (options_.frames)
            left = FrameLimit(*options_.frames - std::min(*options_.frames, frames_));
        if (options_.seconds) left = FramesUntil(*options_.seconds);
        if (!takesScreenshot()) return left;
        int beforeTheShot = 0;
        if (shotAtTheEnd_) {
            beforeTheShot = FrameLimit(std::max<std::uint64_t>(session_.framesLeft(), 1) - 1);
        } else if (options_.screenshotSeconds) {
            beforeTheShot = FramesUntil(*options_.screenshotSeconds) - 1;
        } else {
            const std::uint64_t shotFrame = options_.screenshotFrame.value_or(1);
            beforeTheShot = FrameLimit(shotFrame - std::min(shotFrame, frames_ + 1));
        }
        return std::min(left, beforeTheShot);
    }

    // Smooth motion draws with the display, or to the player's cap; without it the window
    // draws once a game frame, the display not waited for.
    void ChoosePacing() {
        pacingChosen_ = true;
        const bool smooth = Application::smoothMotion();
        pacer_->SetSmooth(smooth);
        const int cap = options_.fps.value_or(0);
        const bool vsync = window_->SetVsync(smooth && cap == 0) && smooth && cap == 0;
        if (smooth) {
            drawPace_.Start(vsync, window_->refreshRate(), cap, DrawPace::Clock::now());
        } else {
            Debug::Log("Smooth motion off: one picture a game frame");
        }
    }

    int PassRate() const {
        if (pacer_->smooth()) return drawPace_.passesPerSecond();
        const int gameRate = FrameRateFor(calls_);
        return options_.fps ? std::min(*options_.fps, gameRate) : gameRate;
    }

    // The wait for the display is no part of the game's work.
    void Present() {
        const DrawPace::Clock::time_point start = DrawPace::Clock::now();
        window_->Present();
        const DrawPace::Clock::time_point shown = DrawPace::Clock::now();
        if (pacer_->smooth() && drawPace_.displayPaces()) stats_->ExcludeWait(shown - start);
        const bool trying = drawPace_.trying();
        drawPace_.Presented(shown);
        // Vsync that does not wait could still hold a picture back now and then: off with it.
        if (trying && !drawPace_.trying() && !drawPace_.displayPaces()) window_->SetVsync(false);
        stats_->Presented();
    }

    void Finish() {
        Preferences::Save();
        Report(options_, ("in a window (" + window_->driverName() + ")").c_str(), frames_, seed_);
        ReportHelpers(options_, *helpers_, &*stats_, true);
        if (options_.frameStats) {
            std::printf("Draw calls: at most %d in a frame\n",
                        platform_->renderer().mostDrawCalls());
        }
        code_ = session_.Finish();
        if (takesScreenshot() && !screenshotWritten_) {
            std::fprintf(stderr, "lanefire: no screenshot was written to %s\n",
                         options_.screenshot.c_str());
            code_ = 1;
        }
    }

    bool takesScreenshot() const { return !options_.screenshot.empty(); }

    const Options options_;
    const std::uint64_t seed_;
    ReplaySession& session_;
    std::unique_ptr<Window> window_;
    // Made in this order by Start, and gone in the reverse.
    std::optional<Engine> engine_;
    std::optional<Platform> platform_;
    std::optional<DesktopInput> desktop_;
    std::optional<Helpers> helpers_;
    std::optional<FrameStats> stats_;
    std::optional<FrameStatsOverlay> statsOverlay_;
    std::optional<ScreenshotNotice> screenshotNotice_;
    std::optional<FramePacer> pacer_;
    DrawPace drawPace_;
    bool pacingChosen_ = false;
    std::filesystem::path playersShot_;  // asked for with F12, not yet said
    Overlay* desktopOverlay_ = nullptr;
    bool shotAtTheEnd_ = false;
    bool screenshotWritten_ = false;
    WindowSize rememberedSize_;
    std::uint64_t frames_ = 0;
    int code_ = 0;
    FrameCalls calls_;
};

int RunWindowed(const Options& options, std::uint64_t seed, const std::filesystem::path& dataDir,
                ReplaySession& session) {
    // A window without a single letter on it cannot be played.
    if (gl::FindFontFiles().regular.empty()) {
        std::fprintf(stderr,
                     "lanefire: no font was found: the font configuration (fc-match sans) offers "
                     "no TrueType or OpenType font.\nInstall one, for example the package "
                     "fonts-dejavu-core.\n");
        return 1;
    }
    WindowSettings settings = WindowFor(session, dataDir);
    AddTheIcon(settings);
    std::string error;
    std::unique_ptr<Window> window = Window::Open(settings, error);
    if (!window) {
        std::fprintf(stderr, "lanefire: %s\nRun it headless with:  lanefire --headless\n",
                     error.c_str());
        return 1;
    }
    auto run = std::make_unique<WindowedRun>(options, seed, session, std::move(window));
    if (const int code = run->Start()) return code;
    DriveFrames(run->calls());
    return run->code();
}

// Opens the player's saved game; 0, or the exit code once the reason is printed: another copy
// holds the folder, or the folder the player named cannot hold the saved game (the default one
// falls back to memory, with a warning).
int OpenTheSavedGame(const Options& options, const std::filesystem::path& dataDir) {
    if (!PlaysTheGame(options)) {
        Preferences::UseFile(PrefsFileIn(dataDir));
        return 0;
    }
    // Held for the whole run, so a second copy cannot write over this one's progress.
    std::string inUse;
    std::string unusable;
    std::unique_ptr<PrefsStore> prefs =
        PrefsStore::OpenExclusive(dataDir, inUse, options.dataDir.empty() ? nullptr : &unusable);
    if (!unusable.empty()) {
        std::fprintf(stderr, "lanefire: %s\n", unusable.c_str());
        return 2;
    }
    if (!prefs) {
        std::fprintf(stderr, "lanefire: %s; nothing was changed\n", inUse.c_str());
        return 1;
    }
    Preferences::Use(std::move(prefs));
    return 0;
}

}  // namespace

int Run(const Options& given) {
    SetGameName(kGameName);
    Debug::SetConsoleLevel(given.verbose ? LogLevel::Info : LogLevel::Warning);
    // The whole log of the last run, for a bug report; none without a home folder.
    // On the heap: in the browser the frames run after this call's stack has gone to others.
    std::unique_ptr<LogFile> logFile;
    if (const std::filesystem::path state = StateFolder(); !state.empty()) {
        logFile = std::make_unique<LogFile>(state / GameFolderName() / (GameFolderName() + ".log"));
    }
    // On the heap, as the windowed run that holds it.
    const auto ownSession = std::make_unique<ReplaySession>(given);
    ReplaySession& session = *ownSession;
    if (!session.usable()) return 2;
    const Options options = session.EffectiveOptions();
    const std::filesystem::path dataDir =
        options.dataDir.empty() ? DefaultDataDirectory() : std::filesystem::path(options.dataDir);
    Application::SetDataFolder(dataDir);
    // A replay brings its own copy of the saved game.
    if (!session.replay()) {
        if (const int code = OpenTheSavedGame(options, dataDir)) return code;
    }
    if (options.offline) Application::SetInternetReachability(NetworkReachability::NotReachable);
    const std::uint64_t seed = session.SeedOr(options.seed.value_or(FreshSeed()));
    session.PrepareTheRun(seed);

    int code;
    if (options.headless) {
        code = RunHeadless(options, seed, session);
    } else if (!Window::DisplayAvailable()) {
        std::fprintf(stderr,
                     "lanefire: no display was found (neither DISPLAY nor WAYLAND_DISPLAY is "
                     "set).\nRun it headless with:  lanefire --headless\nor on a virtual "
                     "display with:  xvfb-run -a lanefire\n");
        code = 1;
    } else {
        code = RunWindowed(options, seed, dataDir, session);
    }
    Preferences::Save();
    Preferences::Use(nullptr);  // closed while the log still stands
    return code;
}

}  // namespace lf::app
