#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SdlMixerBackend.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"

namespace lf {
namespace {

using namespace std::chrono_literals;

TEST(SdlMixerBackend, PlaysOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto backend = SdlMixerBackend::Open();
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->driver(), "dummy");

    const auto beep = synth::MakeClip("beep", synth::Tone(synth::Wave::Sine, 880, 0.1f), 22050);
    const VoiceId short_ = backend->Play(*beep, 1, false);
    const VoiceId looped = backend->Play(*beep, 0.5f, true);
    ASSERT_NE(short_, 0u);
    ASSERT_NE(looped, short_);
    EXPECT_TRUE(backend->IsActive(short_));
    backend->SetPaused(looped, true);
    std::this_thread::sleep_for(600ms);
    EXPECT_FALSE(backend->IsActive(short_)) << "the dummy driver consumes sound in real time";
    EXPECT_TRUE(backend->IsActive(looped));
    backend->Stop(looped);
    EXPECT_FALSE(backend->IsActive(looped));
}

TEST(SdlMixerBackend, FallsBackToTheDummyDriverWhenTheDeviceFails) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    auto backend = SdlMixerBackend::Open();
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->driver(), "dummy");
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("using the dummy driver"), std::string::npos);
}

// What the process writes to its standard error while `action` runs.
std::string StandardErrorOf(const std::function<void()>& action) {
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    const int saved = dup(STDERR_FILENO);
    dup2(fileno(capture), STDERR_FILENO);
    action();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::rewind(capture);
    std::string text;
    for (int c = std::fgetc(capture); c != EOF; c = std::fgetc(capture))
        text += static_cast<char>(c);
    std::fclose(capture);
    return text;
}

TEST(SdlMixerBackend, KeepsTheSoundLibrarysOwnComplaintsOffTheConsole) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);  // without a sound card, it fails loudly
    std::unique_ptr<SdlMixerBackend> backend;
    const std::string printed = StandardErrorOf([&] { backend = SdlMixerBackend::Open(); });
    EXPECT_NE(backend, nullptr);
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
}

// A fresh folder for the converted-clip cache, removed afterwards.
struct CacheFolder {
    CacheFolder() {
        char pattern[] = "/tmp/lanefire-audio-cache-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~CacheFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

std::shared_ptr<AudioClip> DeferredSweep(int& made) {
    auto clip = AudioClip::Deferred("sweep", 1, 22050, 4410, [&made] {
        ++made;
        return synth::Sweep(synth::Wave::Saw, 300, 900, 0.2f, 0.5f, 22050);
    });
    clip->SetCacheKey("test1-sweep");
    return clip;
}

TEST(SdlMixerBackend, ACachedClipPlaysTheSameBytesWithoutBeingMadeAgain) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const CacheFolder cache;
    std::vector<std::uint8_t> fresh;
    {
        auto backend = SdlMixerBackend::Open();
        ASSERT_NE(backend, nullptr);
        backend->SetCacheFolder(cache.path);
        int made = 0;
        const auto clip = DeferredSweep(made);
        const auto bytes = backend->DeviceBytes(*clip);
        fresh.assign(bytes.begin(), bytes.end());
        EXPECT_EQ(made, 1);
    }
    ASSERT_FALSE(fresh.empty());
    auto backend = SdlMixerBackend::Open();
    ASSERT_NE(backend, nullptr);
    backend->SetCacheFolder(cache.path);
    int made = 0;
    const auto clip = DeferredSweep(made);
    const auto cached = backend->DeviceBytes(*clip);
    EXPECT_EQ(std::vector<std::uint8_t>(cached.begin(), cached.end()), fresh);
    EXPECT_EQ(made, 0) << "found in the cache, the clip need not be made";
    EXPECT_NE(backend->Play(*clip, 1, false), 0u);

    // Without the cache the same clip converts to the same bytes.
    backend->SetCacheFolder({});
    int madeAgain = 0;
    const auto uncached = DeferredSweep(madeAgain);
    const auto bytes = backend->DeviceBytes(*uncached);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), fresh);
}

TEST(SdlMixerBackend, ADamagedCacheFileIsMadeAnew) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const CacheFolder cache;
    auto backend = SdlMixerBackend::Open();
    ASSERT_NE(backend, nullptr);
    backend->SetCacheFolder(cache.path);
    int made = 0;
    const auto clip = DeferredSweep(made);
    const std::size_t size = backend->DeviceBytes(*clip).size();
    ASSERT_GT(size, 0u);
    for (const auto& entry : std::filesystem::directory_iterator(cache.path)) {
        std::filesystem::resize_file(entry.path(), 3);  // not a whole frame
    }
    auto again = SdlMixerBackend::Open();
    backend.reset();
    ASSERT_NE(again, nullptr);
    again->SetCacheFolder(cache.path);
    EXPECT_EQ(again->DeviceBytes(*DeferredSweep(made)).size(), size);
    EXPECT_EQ(made, 2);
}

TEST(SdlMixerBackend, PreparesClipsAheadOnAWorkerThread) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto backend = SdlMixerBackend::Open();
    ASSERT_NE(backend, nullptr);
    backend->SetCacheFolder({});
    std::vector<int> made(3, 0);
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (int& count : made) clips.push_back(DeferredSweep(count));
    backend->PrepareAhead(clips);
    // A play in the meantime waits for its own clip, which is made once all the same.
    EXPECT_NE(backend->Play(*clips[2], 1, false), 0u);
    for (const auto& clip : clips) EXPECT_FALSE(backend->DeviceBytes(*clip).empty());
    EXPECT_EQ(made, std::vector<int>({1, 1, 1}));
}

}  // namespace
}  // namespace lf
