#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace lf {

enum class DevicePlatform { Linux, Android, IOS };
enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

struct ApplicationState {
    int targetFrameRate = -1;
    bool smoothMotion = true;
    DevicePlatform platform = DevicePlatform::Linux;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool headless = true;
    bool opensUrls = true;
    std::string urlOpener = "xdg-open";
    std::filesystem::path dataFolder;
    // A browser's files live in the page: every picture written for the player is downloaded.
    // It keeps F11 and F12 for itself, and the page has its own full screen button.
#ifdef __EMSCRIPTEN__
    bool downloadsPictures = true;
    bool hasWindowKeys = false;
#else
    bool downloadsPictures = false;
    bool hasWindowKeys = true;
#endif
    bool operator==(const ApplicationState&) const = default;
};

// Facts about the running application, and the few ways it reaches the outside world.
// Platform and reachability are settings (the desktop build has no phone to ask), so tests and
// bots can play any of them.
class Application {
  public:
    static int targetFrameRate() { return state_.targetFrameRate; }
    // The game frames a second; 0 or less leaves the choice to the window's driver.
    static void SetTargetFrameRate(int framesPerSecond) {
        state_.targetFrameRate = framesPerSecond;
    }

    // A window draws at the display's rate, the pictures between the game's frames; off, once
    // a game frame.
    static bool smoothMotion() { return state_.smoothMotion; }
    static void SetSmoothMotion(bool smooth) { state_.smoothMotion = smooth; }

    static DevicePlatform platform() { return state_.platform; }
    static void SetPlatform(DevicePlatform platform) { state_.platform = platform; }
    static NetworkReachability reachability() { return state_.reachability; }
    static void SetInternetReachability(NetworkReachability reachability) {
        state_.reachability = reachability;
    }

    // Ends the frame loop after the current frame, in either driver.
    static void Quit();

    static bool isHeadless() { return state_.headless; }
    static void SetHeadless(bool headless) { state_.headless = headless; }

    // Opens the URL with the system's opener, the URL passed as one argument and never through
    // a shell. Headless, or with links turned off, it is only logged.
    static void OpenURL(std::string_view url);
    static void SetOpensUrls(bool opens) { state_.opensUrls = opens; }
    // The program that opens URLs on the desktop ("xdg-open").
    static void SetUrlOpener(std::string program) { state_.urlOpener = std::move(program); }

    // The folder of the player's data, as the program was started with.
    static const std::filesystem::path& dataFolder() { return state_.dataFolder; }
    static void SetDataFolder(std::filesystem::path folder) {
        state_.dataFolder = std::move(folder);
    }

    // Whether a picture written for the player reaches them as a download, not in a folder.
    static bool downloadsPictures() { return state_.downloadsPictures; }
    static void SetDownloadsPictures(bool downloads) { state_.downloadsPictures = downloads; }

    // Whether F11 (full screen) and F12 (screenshot) reach the game.
    static bool hasWindowKeys() { return state_.hasWindowKeys; }
    static void SetHasWindowKeys(bool has) { state_.hasWindowKeys = has; }

    // Every setting above at once, so a run can be put back as it was.
    static const ApplicationState& state() { return state_; }
    static void SetState(ApplicationState state) { state_ = std::move(state); }

  private:
    static inline ApplicationState state_;
};

}  // namespace lf
