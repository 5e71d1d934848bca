#include "app/Runner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <random>

#include "app/RenderCheckScene.h"
#include "content/Scene.h"
#include "platform/Platform.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/input/DesktopInput.h"
#include "platform/input/Screen.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/system/Application.h"
#include "platform/system/FrameLimiter.h"
#include "platform/window/Window.h"
#include "run/GameManager.h"

namespace lf::app {

namespace {

constexpr double kDefaultHeadlessSeconds = 10.0;
constexpr int kDesktopFrameRate = 60;

bool HasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return true;
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::string(driver) == "offscreen";
}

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
    content::RegisterScenes();
    RegisterRenderCheckScene();
    SceneManager::LoadScene(SceneOf(options));
    return SceneManager::HasPendingLoad();
}

void Report(const Options& options, const char* how, std::uint64_t frames, std::uint64_t seed,
            const std::filesystem::path& dataDir) {
    std::printf(
        "Lanefire ran scene \"%s\" %s: %llu frames, %.2f s of game time, seed %llu, "
        "data in %s\n",
        SceneOf(options).c_str(), how, static_cast<unsigned long long>(frames), Time::time(),
        static_cast<unsigned long long>(seed), dataDir.string().c_str());
}

// --autostart: once the first scene has started, a run starts as the play button would start
// it. Scenes without a run controller are left alone.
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
        if (GameManager* run = GameManager::Instance()) run->StartGame();
    }

    Engine& engine_;
    Engine::HookId hook_;
    bool started_ = false;
};

bool ReachedLimit(const Options& options, std::uint64_t frames) {
    if (options.frames) return frames >= *options.frames;
    if (options.seconds) return Time::time() + 1e-9 >= *options.seconds;
    return false;
}

int RunHeadless(const Options& options, std::uint64_t seed, const std::filesystem::path& dataDir) {
    if (!options.screenshot.empty()) {
        std::fprintf(stderr, "lanefire: --screenshot needs a window; leave out --headless\n");
        return 2;
    }
    Application::SetHeadless(true);
    Engine engine({.seed = seed});
    Platform platform(engine, PlatformMode::Headless);
    if (!LoadFirstScene(options)) return 2;
    std::optional<AutoStart> autostart;
    if (options.autostart) autostart.emplace(engine);
    HeadlessDriver driver(engine);
    const std::uint64_t frames =
        options.frames ? driver.RunFrames(*options.frames)
                       : driver.RunSeconds(options.seconds.value_or(kDefaultHeadlessSeconds));
    Report(options, "headless", frames, seed, dataDir);
    return 0;
}

int RunWindowed(const Options& options, std::uint64_t seed, const std::filesystem::path& dataDir) {
    std::string error;
    std::unique_ptr<Window> window = Window::Open({}, error);
    if (!window) {
        std::fprintf(stderr, "lanefire: %s\nRun it headless with:  lanefire --headless\n",
                     error.c_str());
        return 1;
    }
    Screen::SetSize(window->width(), window->height());
    Application::SetHeadless(false);
    Engine engine({.seed = seed});
    Platform platform(engine, PlatformMode::Windowed);
    DesktopInput desktop(platform.input());
    if (!LoadFirstScene(options)) return 2;
    std::optional<AutoStart> autostart;
    if (options.autostart) autostart.emplace(engine);

    const bool takesScreenshot = !options.screenshot.empty();
    const std::uint64_t screenshotFrame = options.screenshotFrame.value_or(1);
    FrameLimiter limiter;
    double elapsed = 0;
    std::uint64_t frames = 0;
    while (!engine.quitRequested()) {
        Renderer& renderer = platform.renderer();
        const DesktopEvents events = desktop.Pump(window->width(), window->height(),
                                                  window->pixelScale(), renderer.overlay());
        if (events.quit) {
            engine.RequestQuit();
            continue;
        }
        if (events.resized) {
            window->RefreshSize();
            Screen::SetSize(window->width(), window->height());
        }
        // Losing the focus is the desktop's way of pausing the app: nothing may be lost.
        if (events.focusLost) PlayerPrefs::Save();
        if (events.screenshot) renderer.RequestScreenshot(ScreenshotName(dataDir));

        bool lastFrame = false;
        if (takesScreenshot) {
            const bool due = options.screenshotSeconds
                                 ? Time::time() + elapsed + 1e-9 >= *options.screenshotSeconds
                                 : frames + 1 >= screenshotFrame;
            if (due) {
                renderer.RequestScreenshot(options.screenshot);
                lastFrame = true;
            }
        }
        if (renderer.overlayOpen()) {
            renderer.DrawFrame();  // the game stands still under an open overlay
        } else {
            engine.Frame(elapsed);
            ++frames;
        }
        window->Present();
        if (lastFrame || ReachedLimit(options, frames)) break;
        // Uncapped on a desktop would only burn the CPU: the display's usual 60 stands in.
        const int cap = Application::targetFrameRate();
        elapsed = limiter.Wait(cap > 0 ? cap : kDesktopFrameRate);
    }
    PlayerPrefs::Save();
    Report(options, ("in a window (" + window->driverName() + ")").c_str(), frames, seed, dataDir);
    return 0;
}

}  // namespace

int Run(const Options& options) {
    const std::filesystem::path dataDir =
        options.dataDir.empty() ? DefaultDataDirectory() : std::filesystem::path(options.dataDir);
    PlayerPrefs::Use(PrefsStore::Open(PrefsFileIn(dataDir)));
    if (options.offline) Application::SetInternetReachability(NetworkReachability::NotReachable);
    const std::uint64_t seed = options.seed.value_or(FreshSeed());

    int code;
    if (options.headless) {
        code = RunHeadless(options, seed, dataDir);
    } else if (!HasDisplay()) {
        std::fprintf(stderr,
                     "lanefire: no display was found (neither DISPLAY nor WAYLAND_DISPLAY is "
                     "set).\nRun it headless with:  lanefire --headless\nor on a virtual "
                     "display with:  xvfb-run -a lanefire\n");
        code = 1;
    } else {
        code = RunWindowed(options, seed, dataDir);
    }
    PlayerPrefs::Save();
    PlayerPrefs::Use(nullptr);  // closed while the log still stands
    return code;
}

}  // namespace lf::app
