/*
 * Checks when ClipPreparer calls the readying callback it was built with: at once for clips given
 * to Add, in the next Step for clips given to Hurry, and not at all after Stop. The fixture's
 * callback notes each clip's name, so the tests can compare both the order and the number of
 * calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipPreparer.h"

namespace lf {
namespace {

using Clips = std::vector<std::shared_ptr<const AudioClip>>;

std::shared_ptr<const AudioClip> Clip(const std::string& name) {
    return AudioClip::FromSamples(name, std::vector<float>(8, 0.5f), 1, 22050);
}

// The browser's preparer, on the main thread: what it readied, in order.
struct WebPreparer : testing::Test {
    // Declared before the preparer, whose callback writes to it, so the list is built first and
    // destroyed last.
    std::vector<std::string> readied;
    ClipPreparer preparer{[this](const AudioClip& clip) { readied.push_back(clip.name()); }};
};

TEST_F(WebPreparer, ReadiesTheClipsHandedOverAheadBeforeAnyFrame) {
    preparer.Add({Clip("motor"), Clip("button"), Clip("Night Drive")});
    EXPECT_EQ(readied, (std::vector<std::string>{"motor", "button", "Night Drive"}));
    preparer.Step();
    EXPECT_EQ(readied.size(), 3u) << "a frame readies nothing that was readied already";
}

TEST_F(WebPreparer, ReadiesAClipAPlayWaitsForInTheNextFrameOnce) {
    const auto song = Clip("Overtake");
    preparer.Hurry(song);
    preparer.Hurry(song);
    EXPECT_TRUE(readied.empty()) << "a play never readies its clip in its own call";
    preparer.Step();
    preparer.Step();
    EXPECT_EQ(readied, std::vector<std::string>{"Overtake"});
}

TEST_F(WebPreparer, ReadiesNothingOnceStopped) {
    // Still waiting when Stop comes, so the test covers dropping queued clips as well as refusing
    // new ones.
    preparer.Hurry(Clip("boom"));
    preparer.Stop();
    preparer.Add({Clip("tick")});
    preparer.Hurry(Clip("unlock"));
    preparer.Step();
    EXPECT_TRUE(readied.empty());
}

}  // namespace
}  // namespace lf
