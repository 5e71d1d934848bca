#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/Scene.h"
#include "platform/core/Scenes.h"
#include "support/Harness.h"
#include "support/RecordingAudio.h"

namespace {

// The clips handed to the audio ahead of their first play, in the real scene loaded twice.
std::vector<std::size_t> PreparedOverTwoLoads() {
    auto backend = std::make_unique<lf::testing::RecordingBackend>();
    const lf::testing::RecordingBackend& audio = *backend;
    lf::testing::Harness harness(1, 1.0 / 30.0, true, std::move(backend));
    content::RegisterScenes();
    lf::Scenes::LoadScene(content::kMainScene);
    harness.Frames(1);
    lf::Scenes::LoadScene(content::kMainScene);
    harness.Frames(1);
    return audio.preparedAhead;
}

TEST(GameSounds, EveryEnginesAudioGetsTheClipsAheadOnceWhateverCameBefore) {
    // The engine loop, ten effects and three songs.
    const std::vector<std::size_t> once{14};
    EXPECT_EQ(PreparedOverTwoLoads(), once) << "a reload hands nothing again";
    EXPECT_EQ(PreparedOverTwoLoads(), once) << "the next engine's audio is new";
}

}  // namespace
