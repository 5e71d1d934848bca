#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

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

}  // namespace
}  // namespace lf
