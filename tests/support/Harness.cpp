/*
 * Builds and takes down the engine for one test. The constructor quiets the console and swaps in
 * an in-memory preference store before the engine is made; frames then run through the driver, and
 * the destructor puts back the screen and motion settings.
 */
#include "support/Harness.h"

#include <cstdlib>

#include "platform/core/Scenes.h"
#include "platform/prefs/Preferences.h"

namespace lf::testing {

Harness::Harness(std::uint64_t seed, double frameTime, bool withPlatform,
                 std::unique_ptr<AudioBackend> audioBackend) {
    Debug::SetConsoleEnabled(false);
    Preferences::Use(PrefsStore::OpenInMemory());
    engine_ = std::make_unique<Engine>(EngineSettings{.seed = seed});
    if (withPlatform) {
        platform_ = std::make_unique<Platform>(*engine_, PlatformMode::Headless,
                                               SoundEnds::OnTheDevice, std::move(audioBackend));
    }
    driver_ = std::make_unique<HeadlessDriver>(*engine_, frameTime);
}

Harness::~Harness() {
    // The driver and the platform were built on the engine, so they go first.
    driver_.reset();
    platform_.reset();
    engine_.reset();
    Screen::SetArea(screenBefore_);
    Application::SetSmoothMotion(smoothMotionBefore_);
    if (!tempDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(tempDir_, ignored);
    }
}

void Harness::LoadScene(const std::string& name, std::function<void()> build) {
    Scenes::Register(name, std::move(build));
    Scenes::LoadScene(name);
    Frames(1);
}

const std::filesystem::path& Harness::TempDir() {
    if (tempDir_.empty()) {
        // mkdtemp rewrites the X's in this string. If it fails, the path stays empty, the next
        // call tries again and the destructor removes nothing.
        std::string pattern = (std::filesystem::temp_directory_path() / "lanefire-test-XXXXXX");
        if (const char* made = mkdtemp(pattern.data())) tempDir_ = made;
    }
    return tempDir_;
}

}  // namespace lf::testing
