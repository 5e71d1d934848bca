/*
 * Checks that a recorded run can be stored and played again. The first test writes a header,
 * frames and an end line through ReplayWriter and reads them back with ReadReplay; the second
 * parses a replay given as text. The last goes the whole way: InputRecorder writes down what a
 * running engine applied, and InputReplay feeds it to a fresh engine whose touches must match
 * frame by frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/InputRecording.h"
#include "platform/input/ReplayFile.h"
#include "platform/input/Screen.h"
#include "support/Harness.h"

namespace lf {
namespace {

using Type = InputEvent::Type;

// Values that a careless format would damage: the largest 64-bit seed, a clock start with more
// digits than a double holds, thirds that have no finite decimal, and a preference name with
// quotes and a line break in it.
ReplayHeader SomeHeader() {
    ReplayHeader header;
    header.version = "9.1";
    header.seed = 18446744073709551615ull;
    header.clockStart = -1234567890123456789;
    header.utcOffset = -34200;
    header.screenWidth = 1080;
    header.screenHeight = 1920;
    header.reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
    header.ads = {0.25, 1.0 / 3.0, 0.1, ads::AdViewer::Person};
    header.options = {{"autostart", "1"}};
    // 1 << 40 does not fit in 32 bits, so an integer preference has to be kept at full width.
    header.prefs = {{"big", std::int64_t{1} << 40},
                    {"third", 1.0 / 3.0},
                    {"odd \"key\"\n", std::string("tab\there, back\\slash, \x01 and \xc3\xa9")},
                    {"", std::string()}};
    return header;
}

TEST(ReplayFile, EverythingWrittenReadsBackExactly) {
    testing::Harness harness;
    const std::filesystem::path file = harness.TempDir() / "all.replay";
    const ReplayHeader header = SomeHeader();
    std::vector<ReplayFrame> frames(3);
    // The three frames differ in shape: one has overlay input but no events, the next has both,
    // and the last has neither and no elapsed time.
    frames[0] = {1.0 / 30.0, 1080, 1920, {{OverlayInput::Kind::Back}}, {}};
    // 0.1 + 0.2 is not the same double as 0.3, so writing it with too few digits would fail the
    // exact comparison below.
    frames[1] = {0.1 + 0.2,
                 720,
                 1280,
                 {{OverlayInput::Kind::Pointer, PointerPhase::Canceled, {0.1f, 1e-7f}}},
                 {{Type::FingerDown, 3, {270.33f, 1.0f / 3.0f}},
                  {Type::FingerMove, 3, {-5, 1e30f}},
                  {Type::FingerUp, 3, {7, 8}},
                  {Type::FingerCancel, 101},
                  {Type::KeyDown, 0, {}, Key::F12},
                  {Type::KeyUp, 0, {}, Key::UpArrow},
                  {Type::PadButtonDown, 0, {}, Key::Count, PadButton::Back},
                  {Type::PadButtonUp, 0, {}, Key::Count, PadButton::DPadLeft},
                  {Type::FocusLost},
                  {Type::FocusGained},
                  {Type::KeyDown, 0, {}, Key::F11}}};
    frames[2] = {0, 720, 1280, {}, {}};
    std::string error;
    std::unique_ptr<ReplayWriter> writer = ReplayWriter::Open(file, header, error);
    ASSERT_TRUE(writer) << error;
    for (const ReplayFrame& frame : frames) writer->WriteFrame(frame);
    // The end line goes in after the last frame, and its text comes back as replay.end.
    ASSERT_TRUE(writer->WriteEnd("3 frames, score 1"));

    // The version given here is the one SomeHeader puts in the file.
    const ReplayReading reading = ReadReplay(file, "9.1");
    ASSERT_TRUE(reading.replay) << reading.error;
    const Replay& replay = *reading.replay;
    EXPECT_EQ(replay.header.seed, header.seed);
    EXPECT_EQ(replay.header.clockStart, header.clockStart);
    EXPECT_EQ(replay.header.utcOffset, header.utcOffset);
    EXPECT_EQ(replay.header.reachability, header.reachability);
    EXPECT_EQ(replay.header.ads.loadLatency, header.ads.loadLatency);
    EXPECT_EQ(replay.header.ads.viewer, header.ads.viewer);
    EXPECT_EQ(replay.header.prefs, header.prefs);
    EXPECT_EQ(replay.header.options.front().value, "1");
    // The loop below indexes both lists, so a difference in length has to stop the test here.
    ASSERT_EQ(replay.frames.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const ReplayFrame& read = replay.frames[i];
        EXPECT_EQ(read.elapsed, frames[i].elapsed) << i;
        EXPECT_EQ(read.screenWidth, frames[i].screenWidth) << i;
        EXPECT_EQ(read.overlay, frames[i].overlay) << i;
        ASSERT_EQ(read.events.size(), frames[i].events.size()) << i;
        for (std::size_t e = 0; e < read.events.size(); ++e) {
            const InputEvent& a = read.events[e];
            const InputEvent& b = frames[i].events[e];
            EXPECT_TRUE(a.type == b.type && a.fingerId == b.fingerId && a.position == b.position &&
                        a.key == b.key)
                << "frame " << i << ", event " << e;
        }
    }
    EXPECT_EQ(replay.end, "3 frames, score 1");
}

// A replay recorded before the driving letters were read by their place names them as it always
// did: "W" is the key that drives up, wherever the layout puts its letter.
TEST(ReplayFile, AnOlderReplaysKeyNamesKeepTheirMeaning) {
    // The same format as a file, given as text. The eight key lines all follow one frame line, so
    // they come back as the events of frame 0 in the order written.
    const ReplayReading reading = ParseReplay(R"(lanefire-replay 1
version 0.1
seed 4
clock 1798073304222443539 0
screen 540 960
network local-network
ads 1 0.5 0 person
frame 0.033333333333333333
key down W
key up W
key down A
key down S
key down D
key down Return
key down Space
key down P
end 1 frames
)",
                                              "0.1");
    ASSERT_TRUE(reading.replay) << reading.error;
    const std::vector<Key> expected = {Key::W, Key::W,      Key::A,     Key::S,
                                       Key::D, Key::Return, Key::Space, Key::P};
    const std::vector<InputEvent>& events = reading.replay->frames.at(0).events;
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].key, expected[i]) << i;
    EXPECT_EQ(events[1].type, Type::KeyUp);
}

// The recorder keeps what each frame applied, a touch that had to wait included, in the frame
// that applied it; the replay gives the same frames the same touches and ignores the backends.
TEST(InputRecording, AReplayAppliesWhatEachRecordedFrameApplied) {
    std::vector<std::vector<TouchPhase>> recorded;
    // Starts a new list for each frame, even one without touches, so the final comparison covers
    // the number of frames as well as their phases.
    const auto note = [](std::vector<std::vector<TouchPhase>>& phases) {
        phases.emplace_back();
        for (const Touch& touch : Input::touches()) phases.back().push_back(touch.phase);
    };
    // Declared outside the block so that it outlives the recording harness, which is gone before
    // the replaying one is built.
    ReplayReading reading;
    {
        testing::Harness harness(1, 1.0 / 30.0, true);
        Input& input = harness.platform().input();
        const std::filesystem::path file = harness.TempDir() / "taps.replay";
        ReplayHeader header = SomeHeader();
        std::string error;
        InputRecorder recorder(harness.engine(), input, ReplayWriter::Open(file, header, error),
                               header);
        // The press is applied in the first frame, the release in the second and nothing in the
        // third, so the first two recorded frames hold one event each.
        input.TouchDown({10, 10});
        input.TouchUp({20, 20});  // waits for the next frame
        for (int i = 0; i < 3; ++i) {
            harness.Frames(1);
            note(recorded);
        }
        // The recording has to be finished before the file is read back.
        ASSERT_TRUE(recorder.Finish("done"));
        reading = ReadReplay(file, header.version);
    }
    ASSERT_TRUE(reading.replay) << reading.error;
    ASSERT_EQ(reading.replay->frames.size(), 3u);
    EXPECT_EQ(reading.replay->frames[0].events.size(), 1u);
    EXPECT_EQ(reading.replay->frames[1].events.size(), 1u);

    testing::Harness harness(1, 1.0 / 30.0, true);
    Input& input = harness.platform().input();
    InputReplay replay(harness.engine(), input, nullptr, *reading.replay);
    // Sent after the replay has taken over, so the key must not show in any replayed frame.
    input.KeyDown(Key::Space);  // nobody else is heard
    std::vector<std::vector<TouchPhase>> replayed;
    // The replay asks the engine to quit when its frames are used up. One frame too many or too
    // few would make the two lists differ in length.
    while (!harness.engine().quitRequested()) {
        harness.Frames(1);
        note(replayed);
        EXPECT_FALSE(Input::GetKey(Key::Space));
    }
    EXPECT_EQ(replayed, recorded);
}

}  // namespace
}  // namespace lf
