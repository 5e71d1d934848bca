#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/Options.h"
#include "content/Scene.h"
#include "platform/Platform.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/system/Application.h"

namespace {

constexpr double kDefaultHeadlessSeconds = 10.0;

bool HasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return true;
    }
    return false;
}

std::uint64_t FreshSeed() {
    return std::random_device{}() ^
           static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

int Run(const lf::app::Options& options) {
    const std::filesystem::path dataDir = options.dataDir.empty()
                                              ? lf::DefaultDataDirectory()
                                              : std::filesystem::path(options.dataDir);
    lf::PlayerPrefs::Use(lf::PrefsStore::Open(lf::PrefsFileIn(dataDir)));

    const std::uint64_t seed = options.seed.value_or(FreshSeed());
    lf::Application::SetHeadless(true);
    if (options.offline) {
        lf::Application::SetInternetReachability(lf::NetworkReachability::NotReachable);
    }

    lf::Engine engine({.seed = seed});
    lf::Platform platform(engine, lf::PlatformMode::Headless);
    content::RegisterScenes();
    lf::SceneManager::LoadScene(content::kMainScene);

    lf::HeadlessDriver driver(engine);
    std::uint64_t frames;
    if (options.frames) {
        frames = driver.RunFrames(*options.frames);
    } else {
        frames = driver.RunSeconds(options.seconds.value_or(kDefaultHeadlessSeconds));
    }
    lf::PlayerPrefs::Save();
    lf::PlayerPrefs::Use(nullptr);  // closed while the log still stands
    std::printf(
        "Lanefire ran scene \"%s\" headless: %llu frames, %.2f s of game time, seed %llu, "
        "data in %s\n",
        content::kMainScene, static_cast<unsigned long long>(frames), lf::Time::time(),
        static_cast<unsigned long long>(seed), dataDir.string().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const lf::app::ParsedOptions parsed = lf::app::ParseOptions(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "lanefire: %s\n\n%s", parsed.error.c_str(), lf::app::Usage().c_str());
        return 2;
    }
    const lf::app::Options& options = parsed.options;
    if (options.help) {
        std::printf("%s", lf::app::Usage().c_str());
        return 0;
    }
    if (!options.headless) {
        if (!HasDisplay()) {
            std::fprintf(stderr,
                         "lanefire: no display was found (neither DISPLAY nor WAYLAND_DISPLAY is "
                         "set).\nRun it headless with:  lanefire --headless\nor on a virtual "
                         "display with:  xvfb-run -a lanefire\n");
            return 1;
        }
        std::fprintf(stderr, "lanefire: this build has no window yet; running headless.\n");
    }
    return Run(options);
}
