/*
 * Checks that a replay keeps its header, frames and ending exactly through writing and reading,
 * and that faulty text is refused with the line and the word at fault. Text cases go straight to
 * ParseReplay, while the others write a file with ReplayWriter and load it with ReadReplay. The
 * last test closes the circle: it records live input through one harness and plays the result back
 * in a second, comparing the touches frame by frame. The game name is state shared by writer and
 * parser, so the test that changes it puts it back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <string>

#include "app/Runner.h"
#include "platform/core/GameName.h"
#include "platform/core/Screen.h"
#include "platform/replay/InputRecording.h"
#include "platform/replay/ReplayFile.h"
#include "platform/system/Clock.h"
#include "support/Harness.h"

namespace lf {
namespace {

using Type = InputEvent::Type;

// Values that a careless number or string format would damage: the largest unsigned 64-bit seed, a
// clock too long for a double to hold exactly, a negative offset, thirds that have no finite
// binary or decimal form, an integer beyond 32 bits, and strings with quotes, a newline, a tab, a
// backslash, a control byte and UTF-8. The last preference has an empty name and an empty value.
ReplayHeader SomeHeader() {
    ReplayHeader header;
    header.version = "9.1";
    header.seed = 18446744073709551615ull;
    header.clockStart = 1234567890123456789;
    header.utcOffset = -34200;
    header.screenWidth = 1080;
    header.screenHeight = 1920;
    header.reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
    header.ads = {0.25, 1.0 / 3.0, 0.1, ads::AdViewer::Person};
    header.options = {{"autostart", "1"}};
    header.prefs = {{"big", std::int64_t{1} << 40},
                    {"third", 1.0 / 3.0},
                    {"odd \"key\"\n", std::string("tab\there, back\\slash, \x01 and \xc3\xa9")},
                    {"", std::string()}};
    return header;
}

// Floating-point values are compared with plain equality, not a tolerance, so the written digits
// must give back the same bits.
TEST(ReplayFile, EverythingWrittenReadsBackExactly) {
    testing::Harness harness;
    const std::filesystem::path file = harness.TempDir() / "all.replay";
    const ReplayHeader header = SomeHeader();
    std::vector<ReplayFrame> frames(3);
    frames[0] = {1.0 / 30.0, 1080, 1920, {{OverlayInput::Kind::Back}}, {}};
    // The sum is 0.30000000000000004, not 0.3, so it survives only when enough digits are written.
    // This frame also changes the screen size and mixes touch, key, pad and focus events, whose
    // order must hold.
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
    // No time passed, nothing happened and the size is that of the frame before; it must still
    // count as a frame of its own.
    frames[2] = {0, 720, 1280, {}, {}};
    std::string error;
    std::unique_ptr<ReplayWriter> writer = ReplayWriter::Open(file, header, error);
    ASSERT_TRUE(writer) << error;
    for (const ReplayFrame& frame : frames) writer->WriteFrame(frame);
    // The ending goes last, after the frames, and comes back as the replay's end text.
    ASSERT_TRUE(writer->WriteEnd("3 frames, score 1"));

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
    ASSERT_EQ(replay.frames.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const ReplayFrame& read = replay.frames[i];
        EXPECT_EQ(read.elapsed, frames[i].elapsed) << i;
        EXPECT_EQ(read.screenWidth, frames[i].screenWidth) << i;
        EXPECT_EQ(read.overlay, frames[i].overlay) << i;
        // An assertion rather than an expectation, because the loop below indexes both lists by
        // the same number.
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

// A header and a frame that read as they stand; each case below spoils or stretches one value.
std::string GoodText() {
    // The line numbers in the expected errors count from here: version is 2, seed 3, clock 4,
    // screen 5, network 6, ads 7, frame 8 and touch 9.
    return "lanefire-replay 1\nversion 9.1\nseed 4\nclock 0 0\nscreen 540 960\n"
           "network local-network\nads 1 0.5 0 watch\nframe 0.05\ntouch down 0 270 480\n";
}

// One edit of the good text: the first occurrence of `from` becomes `to`. `from` must occur in it,
// or the replacement throws before anything is parsed.
struct ValueCase {
    std::string from;
    std::string to;
    std::string error;  // empty: read
    // Lets a failing case be named by the text it put in.
    friend void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.to; }
};

class ReplayValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ReplayValue, IsCheckedAsTheCommandLineChecksItsOwn) {
    const ValueCase& c = GetParam();
    std::string text = GoodText();
    text.replace(text.find(c.from), c.from.size(), c.to);
    const ReplayReading reading = ParseReplay(text, "9.1");
    EXPECT_EQ(reading.error, c.error);
    // A replay and an error exclude each other: the replay is there exactly when the error is
    // empty.
    EXPECT_EQ(reading.replay.has_value(), c.error.empty());
}

// The upper limit is 7258118400000000000, the first instant of 2200. The cases accept that value
// and refuse the one a nanosecond later.
const std::string kNotAClock = " is not a time from 1970 to 2200 in nanoseconds since 1970";
// 64800 seconds are 18 hours; the cases accept -64800 and refuse 64801.
const std::string kNotAZone = " is not a zone offset from -64800 to 64800 seconds";

// Many cases sit just past a limit: 18446744073709551616 is one more than an unsigned 64-bit seed
// holds, 2147483648 one more than a signed 32-bit finger number, and 1e39 is beyond a float. Where
// a line is inserted before the frame, the new line takes number 8 and the frame moves to 9. The
// key name with a zero byte is built with its length, 14, since a plain literal would end at that
// byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayValue,
    ::testing::Values(
        ValueCase{"clock 0 0", "clock 1798941745899951078 999999999999",
                  "line 4: \"999999999999\"" + kNotAZone},
        ValueCase{"clock 0 0", "clock 0 -9223372036854775808",
                  "line 4: \"-9223372036854775808\"" + kNotAZone},
        ValueCase{"clock 0 0", "clock 0 64801", "line 4: \"64801\"" + kNotAZone},
        ValueCase{"clock 0 0", "clock 0 3600.5", "line 4: \"3600.5\"" + kNotAZone},
        ValueCase{"clock 0 0", "clock 9223372036854775807 0",
                  "line 4: \"9223372036854775807\"" + kNotAClock},
        ValueCase{"clock 0 0", "clock 7258118400000000001 0",
                  "line 4: \"7258118400000000001\"" + kNotAClock},
        ValueCase{"clock 0 0", "clock -1 0", "line 4: \"-1\"" + kNotAClock},
        ValueCase{"clock 0 0", "clock 7258118400000000000 -64800", ""},
        ValueCase{"seed 4", "seed -4", "line 3: \"-4\" is not a whole number"},
        ValueCase{"seed 4", "seed 18446744073709551616",
                  "line 3: \"18446744073709551616\" is not a whole number"},
        ValueCase{"screen 540 960", "screen 0 960", "line 5: \"0\" is not a size in pixels"},
        ValueCase{"screen 540 960", "screen 540 65537",
                  "line 5: \"65537\" is not a size in pixels"},
        ValueCase{"ads 1 0.5", "ads nan 0.5", "line 7: \"nan\" is not a rate from 0 to 1"},
        ValueCase{"ads 1 0.5", "ads 1 1e13", "line 7: \"1e13\" is not a number of seconds"},
        ValueCase{"frame 0.05", "frame -0.05", "line 8: \"-0.05\" is not a number of seconds"},
        ValueCase{"frame 0.05", "frame inf", "line 8: \"inf\" is not a number of seconds"},
        ValueCase{"frame 0.05", "frame 1e12", ""},
        ValueCase{"touch down 0 270 480", "size 540 -1", "line 9: \"-1\" is not a size in pixels"},
        ValueCase{"down 0 270", "down 2147483648 270",
                  "line 9: \"2147483648\" is not a finger number"},
        ValueCase{"270 480", "270 1e39", "line 9: \"1e39\" is not a position"},
        ValueCase{"frame 0.05", "pref float \"Volume\" inf\nframe 0.05",
                  "line 8: \"inf\" is not a number"},
        ValueCase{"frame 0.05", "pref int \"COINS\" 9223372036854775808\nframe 0.05",
                  "line 8: \"9223372036854775808\" is not a whole number"},
        ValueCase{"frame 0.05", "pref int \"COINS\" -9223372036854775808\nframe 0.05", ""},
        ValueCase{"frame 0.05", "option \"autostart\" 1\nframe 0.05",
                  "line 8: an option's name and value are plain words, not strings"},
        // Written back, these would not read again as they were.
        ValueCase{"touch down 0 270 480", std::string("key down Sp\0ce", 14),
                  "line 9: a control character (\\x00) in the line"},
        ValueCase{"seed 4", "seed \r4", "line 3: a control character (\\r) in the line"},
        ValueCase{"frame 0.05", "pref string \"a\" \"b\tc\"\nframe 0.05",
                  "line 8: a control character (\\t) in the line"},
        // The reason stays one line, whatever the word it names.
        ValueCase{"network local-network", "network \"off\\nline\"",
                  "line 6: unknown network \"off\\nline\""}));

// The same text is parsed with both endings. A carriage return is accepted before a newline,
// although one inside a line is refused as a control character.
TEST(ReplayFile, WindowsLineEndingsReadAsTheirOwn) {
    std::string text = GoodText() + "key down Return\nend 1 frames\n";
    const ReplayReading plain = ParseReplay(text, "9.1");
    // The insertion pushes the newline to at + 1, so the step of 2 lands just behind it. A smaller
    // step would find the same newline again and never finish.
    for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) {
        text.insert(at, "\r");
    }
    const ReplayReading windows = ParseReplay(text, "9.1");
    ASSERT_TRUE(plain.replay) << plain.error;
    ASSERT_TRUE(windows.replay) << windows.error;
    EXPECT_EQ(windows.replay->header.screenHeight, 960);
    ASSERT_EQ(windows.replay->frames.size(), 1u);
    // The touch from the good text and the key added here.
    EXPECT_EQ(windows.replay->frames[0].events.size(), 2u);
    EXPECT_EQ(windows.replay->end, plain.replay->end);
}

// The first word is the game's: another game's replay is not one of ours.
TEST(ReplayFile, TheHeaderCarriesTheNameTheAppGaveInOneWord) {
    testing::Harness harness;
    const std::filesystem::path file = harness.TempDir() / "named.replay";
    // The name turns into the first word in lower case with a hyphen for the space: "Sun Lane"
    // gives "sun-lane-replay". It also decides what the parser accepts, so both readings below are
    // made before it is set back.
    SetGameName("Sun Lane");
    std::string error;
    std::unique_ptr<ReplayWriter> writer = ReplayWriter::Open(file, SomeHeader(), error);
    ASSERT_TRUE(writer) << error;
    ASSERT_TRUE(writer->WriteEnd("0 frames"));
    writer.reset();
    std::ifstream in(file);
    std::string first;
    std::getline(in, first);
    const ReplayReading named = ReadReplay(file, "9.1");
    const ReplayReading ours = ParseReplay(GoodText(), "9.1");
    // Restored ahead of the expectations, because the last of them parses a replay of the usual
    // name again.
    SetGameName(app::kGameName);
    EXPECT_EQ(first, "sun-lane-replay 1");
    EXPECT_TRUE(named.replay) << named.error;
    EXPECT_EQ(ours.error, "line 1: not a Sun Lane replay (one starts with \"sun-lane-replay \")");
    EXPECT_TRUE(ParseReplay(GoodText(), "9.1").replay) << "lanefire-replay again, once named";
}

// The error names the kind of path, with no line number, since there is no text to point into.
TEST(ReplayFile, AFolderIsSaidToBeOne) {
    testing::Harness harness;
    EXPECT_EQ(ReadReplay(harness.TempDir(), "9.1").error, "is a folder, not a replay file");
}

// A device that never ends is refused by its first bytes, not read until memory runs out.
TEST(ReplayFile, AnEndlessDeviceIsRefusedAtOnce) {
    EXPECT_EQ(ReadReplay("/dev/zero", "9.1").error,
              "line 1: not a Lanefire replay (one starts with \"lanefire-replay \")");
}

TEST(RecordedClock, MovesWithTheFramesAndStopsAtTheLastInstantItHolds) {
    using std::chrono::nanoseconds;
    // One second after 1970 plus half a second of frames is 1,500,000,000 ns.
    EXPECT_EQ(RecordedClock(1'000'000'000, 0.5).time_since_epoch(), nanoseconds(1'500'000'000));
    // The latest start a replay may give. A signed 64-bit count of nanoseconds ends near 9.22e18,
    // which leaves about 1.96e9 seconds of room after it.
    const std::int64_t latestStart = 7'258'118'400'000'000'000;
    // 1e18 seconds would be 1e27 ns, far past that room, so the clock stops. The 1e9 seconds below
    // still fit, at about 8.26e18 ns, and must come out earlier; 1e300 must stop at the same
    // instant as this one.
    const Clock::TimePoint stopped = RecordedClock(latestStart, 1e12 * 1e6);
    EXPECT_GT(stopped, RecordedClock(latestStart, 1e9));
    EXPECT_EQ(stopped, RecordedClock(latestStart, 1e300));
}

// A replay recorded before the driving letters were read by their place names them as it always
// did: "W" is the key that drives up, wherever the layout puts its letter.
TEST(ReplayFile, AnOlderReplaysKeyNamesKeepTheirMeaning) {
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
    // W stands twice because its press and its release are separate events.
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
    // One inner list for each frame, holding the phases of the touches seen in it.
    std::vector<std::vector<TouchPhase>> recorded;
    const auto note = [](std::vector<std::vector<TouchPhase>>& phases) {
        // The empty list is added first, so a frame without touches still takes its place and the
        // two runs stay aligned.
        phases.emplace_back();
        for (const Touch& touch : Input::touches()) phases.back().push_back(touch.phase);
    };
    // Declared outside the block so that it outlives the first harness, which is gone before the
    // second one starts.
    ReplayReading reading;
    {
        testing::Harness harness(1, 1.0 / 30.0, true);
        Input& input = harness.platform().input();
        const std::filesystem::path file = harness.TempDir() / "taps.replay";
        ReplayHeader header = SomeHeader();
        std::string error;
        // The recorder is in place before the first touch, so the press and the release both fall
        // within the recording.
        InputRecorder recorder(harness.engine(), input, ReplayWriter::Open(file, header, error),
                               header);
        input.TouchDown({10, 10});
        input.TouchUp({20, 20});  // waits for the next frame
        for (int i = 0; i < 3; ++i) {
            harness.Frames(1);
            // Read after the frame has run, when Input holds what that frame applied.
            note(recorded);
        }
        ASSERT_TRUE(recorder.Finish("done"));
        reading = ReadReplay(file, header.version);
    }
    ASSERT_TRUE(reading.replay) << reading.error;
    ASSERT_EQ(reading.replay->frames.size(), 3u);
    // The press is in the first frame and the release in the second, although both were sent
    // before any frame ran. The third frame is empty but still recorded.
    EXPECT_EQ(reading.replay->frames[0].events.size(), 1u);
    EXPECT_EQ(reading.replay->frames[1].events.size(), 1u);

    testing::Harness harness(1, 1.0 / 30.0, true);
    Input& input = harness.platform().input();
    InputReplay replay(harness.engine(), input, nullptr, *reading.replay);
    input.KeyDown(Key::Space);  // nobody else is heard
    std::vector<std::vector<TouchPhase>> replayed;
    // No frame count here: the replay has to ask the engine to quit by itself. The final
    // comparison holds only if that comes after exactly as many frames as were recorded.
    while (!harness.engine().quitRequested()) {
        harness.Frames(1);
        note(replayed);
        EXPECT_FALSE(Input::GetKey(Key::Space));
    }
    // Equal lists mean the same number of frames and the same phases in each, in the same order.
    EXPECT_EQ(replayed, recorded);
}

}  // namespace
}  // namespace lf
