#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/FramePacer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"
#include "support/Harness.h"
#include "support/Probe.h"

namespace {

using namespace lf;

constexpr double kGameFrame = 1.0 / 30.0;
constexpr double kNotDrawn = -1;

// What one pass did, as the engine's stages saw it.
struct PassSeen {
    int gameFrames;
    double fraction;  // of the one picture drawn, kNotDrawn for none

    bool operator==(const PassSeen& other) const {
        return gameFrames == other.gameFrames && std::abs(fraction - other.fraction) < 1e-6;
    }
};

void PrintTo(const PassSeen& seen, std::ostream* out) {
    *out << "{" << seen.gameFrames << " game frames, drawn at " << seen.fraction << "}";
}

// Counts the game frames and the pictures (and where they lie) of each pass.
struct Watched {
    explicit Watched(Engine& engine) {
        engine.AddHook(FrameStage::Callbacks, [this] { ++gameFrames; });
        engine.AddHook(FrameStage::Render, [this] { fractions.push_back(Time::drawFraction()); });
    }
    PassSeen Pass(FramePacer& pacer, double elapsed) {
        gameFrames = 0;
        fractions.clear();
        const FramePacer::Pass pass = pacer.Advance(elapsed);
        EXPECT_LE(fractions.size(), 1u) << "one picture a pass at most";
        EXPECT_EQ(pass.gameFrames - pass.pausedFrames, gameFrames);
        EXPECT_EQ(pass.drawn, !fractions.empty());
        return {gameFrames, fractions.empty() ? kNotDrawn : fractions.back()};
    }
    int gameFrames = 0;
    std::vector<double> fractions;
};

struct PacingCase {
    const char* name;
    bool smooth;
    std::vector<double> passes;  // real seconds of each
    std::vector<PassSeen> expected;
};

void PrintTo(const PacingCase& c, std::ostream* out) {
    *out << c.name;
}

class Pacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(Pacing, RunsTheGameFramesDueAndDrawsBetweenTheLastTwo) {
    const PacingCase& c = GetParam();
    lf::testing::Harness harness;
    Watched watched(harness.engine());
    FramePacer pacer(harness.engine(), kGameFrame);
    pacer.SetSmooth(c.smooth);
    std::vector<PassSeen> seen;
    for (const double elapsed : c.passes) seen.push_back(watched.Pass(pacer, elapsed));
    EXPECT_EQ(seen, c.expected);
}

// The first pass starts the game at once; a picture right after its game frame shows it as it
// stands (1), one between two game frames the share of the step passed since the latest.
INSTANTIATE_TEST_SUITE_P(
    RealTimes, Pacing,
    ::testing::Values(
        PacingCase{"sixty a second",
                   true,
                   {1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0},
                   {{1, 1}, {0, 0.5}, {1, 1}, {0, 0.5}, {1, 1}}},
        PacingCase{"a hundred and forty-four a second",
                   true,
                   {0, 1 / 144.0, 1 / 144.0, 1 / 144.0, 1 / 144.0, 1 / 144.0},
                   {{1, 1},
                    {0, 30 / 144.0},
                    {0, 60 / 144.0},
                    {0, 90 / 144.0},
                    {0, 120 / 144.0},
                    {1, 6 / 144.0}}},
        // Slower than the game: two game frames in every other pass, only the last drawn.
        PacingCase{"twenty a second",
                   true,
                   {1 / 20.0, 1 / 20.0, 1 / 20.0, 1 / 20.0},
                   {{1, 0.5}, {2, 1}, {1, 0.5}, {2, 1}}},
        // A stall counts as a third of a second: ten game frames to catch up, one picture.
        PacingCase{"a stall of two seconds",
                   true,
                   {kGameFrame, 2.0, 1 / 60.0},
                   {{1, 1}, {10, 1}, {0, 0.5}}},
        // Without smooth motion a pass with no game frame draws nothing.
        PacingCase{"sixty a second, not smooth",
                   false,
                   {1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 20.0, 1 / 60.0},
                   {{1, 1}, {0, kNotDrawn}, {1, 1}, {1, 1}, {1, 1}}},
        PacingCase{"a stall, not smooth", false, {0, 2.0}, {{1, 1}, {10, 1}}}));

// Passes of one game frame each without smooth motion are the frames the engine always ran:
// the same stages in the same order, with the same clocks.
TEST(FramePacer, NotSmoothWithPassesOfAGameFrameRunsTheEnginesFramesAsTheyWere) {
    const auto journalOf = [](bool paced) {
        std::vector<std::string> journal;
        lf::testing::Harness harness;
        Engine& engine = harness.engine();
        GameObject::Create("probe").AddComponent<lf::testing::Probe>(journal, "game");
        engine.AddHook(FrameStage::Input, [&] { journal.push_back("Input"); });
        engine.AddHook(FrameStage::Render, [&] {
            journal.push_back("Render " + std::to_string(Time::drawFraction()));
        });
        engine.AddHook(FrameStage::Callbacks,
                       [&] { journal.push_back("Callbacks " + std::to_string(Time::time())); });
        FramePacer pacer(engine, kGameFrame);
        for (int frame = 0; frame < 5; ++frame) {
            if (paced) {
                pacer.Advance(kGameFrame);
            } else {
                engine.Frame(kGameFrame);
            }
        }
        return journal;
    };
    const std::vector<std::string> paced = journalOf(true);
    EXPECT_EQ(paced, journalOf(false));
    EXPECT_EQ(std::count(paced.begin(), paced.end(), "Render 1.000000"), 5);
}

class AtTheEndOfTheFrame : public Behaviour {
  public:
    explicit AtTheEndOfTheFrame(std::vector<std::string>& journal) : journal_(journal) {}
    void Update() override { StartCoroutine(Note()); }
    Sequence Note() {
        co_await EndOfFrame();
        journal_.push_back("end of frame");
    }
    std::vector<std::string>& journal_;
};

// A game frame that only catches up is a whole game frame but for its picture.
TEST(FramePacer, AFrameThatCatchesUpRunsEverythingButTheDrawing) {
    std::vector<std::string> journal;
    lf::testing::Harness harness;
    Engine& engine = harness.engine();
    GameObject::Create("waiter").AddComponent<AtTheEndOfTheFrame>(journal);
    engine.AddHook(FrameStage::Render, [&] { journal.push_back("Render"); });
    engine.AddHook(FrameStage::Callbacks, [&] { journal.push_back("Callbacks"); });
    FramePacer pacer(engine, kGameFrame);
    pacer.SetSmooth(true);
    pacer.Advance(0);
    journal.clear();
    const FramePacer::Pass pass = pacer.Advance(3 * kGameFrame);
    EXPECT_EQ(pass.gameFrames, 3);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"end of frame", "Callbacks", "end of frame", "Callbacks",
                                        "Render", "end of frame", "Callbacks"}));
}

// A paused game shows its still picture: the paused frames keep the game's pace, the pictures
// between them the latest frame as it stands.
TEST(FramePacer, WhilePausedThePicturesShowTheLatestFrameAndThePausedFramesKeepThePace) {
    lf::testing::Harness harness;
    Engine& engine = harness.engine();
    Watched watched(engine);
    int pausedFrames = 0;
    engine.AddHook(FrameStage::Paused, [&] { ++pausedFrames; });
    FramePacer pacer(engine, kGameFrame);
    pacer.SetSmooth(true);
    pacer.Advance(0);
    engine.SetPausedWhile([] { return true; });
    const std::uint64_t frames = Time::frameCount();
    for (int pass = 0; pass < 6; ++pass) {
        EXPECT_EQ(watched.Pass(pacer, 1 / 60.0).fraction, 1) << pass;
    }
    EXPECT_EQ(pausedFrames, 3);
    EXPECT_EQ(Time::frameCount(), frames);
}

TEST(FramePacer, RunsNoMoreGameFramesThanAllowedAndDrawsTheLast) {
    lf::testing::Harness harness;
    Watched watched(harness.engine());
    FramePacer pacer(harness.engine(), kGameFrame);
    pacer.SetSmooth(true);
    pacer.Advance(0);
    watched.fractions.clear();
    const FramePacer::Pass pass = pacer.Advance(Time::kMaximumFrameTime, 4);
    EXPECT_EQ(pass.gameFrames, 4);
    EXPECT_EQ(watched.fractions, std::vector<double>{1.0});
    EXPECT_EQ(pacer.Advance(0, 0).gameFrames, 0);
}

}  // namespace
