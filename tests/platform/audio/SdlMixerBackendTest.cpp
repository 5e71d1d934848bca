#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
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

}  // namespace
}  // namespace lf
