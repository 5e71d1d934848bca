/*
 * Turns a recorded run into lines of text and back. ReadReplay loads a file and hands its text to
 * ParseReplay, which splits it into lines and passes them to a Reader; Words cuts each line into
 * words, and the Reader's stage decides which line may come next. A bad line throws a LineError,
 * which ParseReplay turns into a message with the line's number. ReplayWriter goes the other way:
 * Open writes the header, WriteFrame adds one block per frame, and WriteEnd closes the file. Both
 * directions share LineOf and the NameOf functions, so the words written are the words read.
 */
#include "platform/replay/ReplayFile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "platform/core/Format.h"
#include "platform/core/GameName.h"
#include "platform/core/NumberText.h"

// A kind of event, key or setting that has no line of its own would be lost from every replay:
// the switches below have no default, so adding one fails the build until it is written here.
#pragma GCC diagnostic error "-Wswitch"

namespace lf {

namespace {

using Type = InputEvent::Type;

// How an event's line starts and what follows its words.
struct EventLine {
    const char* words = nullptr;  // null: not a kind of event
    bool finger = false;
    bool position = false;
    bool key = false;
    bool padButton = false;
};

// One table serves both ReadEvent and WriteFrame, so a changed word or flag changes what is
// written and what is accepted together, and files holding the old word are refused. The flags
// stand in the order finger, position, key, pad button; those left out are false.
EventLine LineOf(Type type) {
    switch (type) {
        case Type::FingerDown:
            return {"touch down", true, true, false};
        case Type::FingerMove:
            return {"touch move", true, true, false};
        case Type::FingerUp:
            return {"touch up", true, true, false};
        case Type::FingerCancel:
            return {"touch cancel", true, false, false};
        case Type::KeyDown:
            return {"key down", false, false, true};
        case Type::KeyUp:
            return {"key up", false, false, true};
        case Type::PadButtonDown:
            return {"pad down", false, false, false, true};
        case Type::PadButtonUp:
            return {"pad up", false, false, false, true};
        case Type::FocusLost:
            return {"focus lost"};
        case Type::FocusGained:
            return {"focus gained"};
    }
    // Reached for a number that is no event type. The null words make ReadEvent pass over it while
    // it probes the numbers from 0 to 63, and make WriteFrame leave such an event out.
    return {};
}

// The first word of every replay, after the game's name.
std::string MagicWord() {
    return GameFolderName() + "-replay";
}

// Enough for every kind of event there will be; the reader asks each value for its line.
constexpr int kMostEventTypes = 64;

// Each name is part of the file format: WriteFrame writes it and Named finds the key again by
// comparing with it, case included. Two keys with one name would both be read back as the one with
// the lower value.
const char* NameOf(Key key) {
    switch (key) {
        case Key::UpArrow:
            return "UpArrow";
        case Key::DownArrow:
            return "DownArrow";
        case Key::LeftArrow:
            return "LeftArrow";
        case Key::RightArrow:
            return "RightArrow";
        case Key::W:
            return "W";
        case Key::A:
            return "A";
        case Key::S:
            return "S";
        case Key::D:
            return "D";
        case Key::Space:
            return "Space";
        case Key::Return:
            return "Return";
        case Key::Escape:
            return "Escape";
        case Key::Backspace:
            return "Backspace";
        case Key::F3:
            return "F3";
        case Key::F12:
            return "F12";
        case Key::P:
            return "P";
        case Key::F11:
            return "F11";
        // Count marks the end of the list and is no key. Null keeps it from being written or
        // matched.
        case Key::Count:
            return nullptr;
    }
    return nullptr;
}

const char* NameOf(PadButton button) {
    switch (button) {
        case PadButton::South:
            return "South";
        case PadButton::East:
            return "East";
        case PadButton::West:
            return "West";
        case PadButton::North:
            return "North";
        case PadButton::LeftShoulder:
            return "LeftShoulder";
        case PadButton::RightShoulder:
            return "RightShoulder";
        case PadButton::DPadUp:
            return "DPadUp";
        case PadButton::DPadDown:
            return "DPadDown";
        case PadButton::DPadLeft:
            return "DPadLeft";
        case PadButton::DPadRight:
            return "DPadRight";
        case PadButton::Start:
            return "Start";
        case PadButton::Back:
            return "Back";
        case PadButton::Count:
            return nullptr;
    }
    return nullptr;
}

const char* NameOf(PointerPhase phase) {
    switch (phase) {
        case PointerPhase::Began:
            return "down";
        case PointerPhase::Moved:
            return "move";
        case PointerPhase::Ended:
            return "up";
        case PointerPhase::Canceled:
            return "cancel";
    }
    return nullptr;
}

const char* NameOf(ads::AdViewer viewer) {
    switch (viewer) {
        case ads::AdViewer::WatchToEnd:
            return "watch";
        case ads::AdViewer::CloseEarly:
            return "close";
        case ads::AdViewer::Person:
            return "person";
    }
    return nullptr;
}

// The names here, those of the advert viewers and those of the pointer phases are also spelled out
// in the "expected" messages of ReadNetwork, ReadAds and ReadOverlay, which have to be changed
// along with them.
const char* NameOf(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "offline";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "mobile-data";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "local-network";
    }
    return nullptr;
}

// The value whose name is `name`, trying each of the first `count` values of the enumeration.
template <class Enum>
std::optional<Enum> Named(std::string_view name, int count) {
    // Finds a value by asking NameOf about 0, 1, 2 and so on, so there is no second table to keep
    // in step. It relies on the enumeration counting up from 0 without exceeding `count`; a value
    // at or past `count` is never found, even if it has a name.
    for (int i = 0; i < count; ++i) {
        const Enum value = static_cast<Enum>(i);
        const char* known = NameOf(value);
        // The null test comes first because a string_view cannot be compared with a null pointer.
        if (known && name == known) return value;
    }
    return std::nullopt;
}

// The text with C escapes for what a string may not hold as it stands.
std::string Escaped(std::string_view text) {
    std::string quoted;
    for (const char c : text) {
        switch (c) {
            case '\\':
                quoted += "\\\\";
                break;
            case '"':
                quoted += "\\\"";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\r':
                quoted += "\\r";
                break;
            case '\t':
                quoted += "\\t";
                break;
            default:
                // The cast matters where char is signed: the bytes of a UTF-8 letter would be
                // negative there and so count as below 0x20. As it is, bytes from 0x80 up are
                // copied unchanged.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    // Room for a backslash, an x, two digits and the closing zero. Just values up
                    // to 0x7f get here, so two digits always suffice: byte 0x1b becomes \x1b.
                    char escaped[5];
                    std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(c));
                    quoted += escaped;
                } else {
                    quoted += c;
                }
        }
    }
    return quoted;
}

// The inverse of Words::ReadQuoted: a key such as a"b is written as "a\"b" and read back as a"b.
// Since line breaks are escaped too, a value with several lines still takes one line of the file.
std::string Quote(std::string_view text) {
    std::string quoted = "\"";
    quoted += Escaped(text);
    quoted += '"';
    return quoted;
}

// What is wrong with the line being read.
struct LineError {
    std::string message;
};

// The writer escapes them in strings and writes them nowhere else: a bare one would not
// survive being written again.
void RefuseControls(std::string_view line) {
    for (const char c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            // The character is shown escaped, so a tab appears as \t and the message itself stays
            // on one line.
            throw LineError{Format("a control character ({0}) in the line", Escaped({&c, 1}))};
        }
    }
}

// One line's words; a quoted string is one word, given without its quotes and escapes.
class Words {
  public:
    // Splits at every single space, so two spaces in a row, or one at either end of the line, give
    // an empty word. That word then upsets the count or the number that the Reader checks, which
    // is how stray spaces are noticed. A quote opens a string only at the start of a word; ab"c is
    // a plain word.
    explicit Words(std::string_view line) {
        std::size_t at = 0;
        // The test allows `at` to equal the size so that a line ending in a space still gives its
        // last, empty word. Without a trailing space the break below leaves the loop first.
        while (at <= line.size()) {
            if (at < line.size() && line[at] == '"') {
                at = ReadQuoted(line, at);
            } else {
                const std::size_t space = std::min(line.find(' ', at), line.size());
                words_.emplace_back(line.substr(at, space - at));
                quoted_.push_back(false);
                at = space;
            }
            // Can hold only after a quoted string, because a plain word stops at a space or at the
            // line's end. It refuses "ab"c, which would otherwise lose its c.
            if (at < line.size() && line[at] != ' ') {
                throw LineError{"a string must be followed by a space or the line's end"};
            }
            if (at == line.size()) break;
            ++at;
        }
    }

    std::size_t size() const { return words_.size(); }
    // Does not check the index, so callers compare size() first. Word 0 is there for every line
    // the Reader passes on, since empty lines are refused before.
    const std::string& operator[](std::size_t i) const { return words_[i]; }
    bool quoted(std::size_t i) const { return quoted_[i]; }

  private:
    // Takes the position of the opening quote, adds the unescaped text as one word and returns the
    // position just after the closing quote. Running out of line, even right after a backslash,
    // ends in the throw at the bottom.
    std::size_t ReadQuoted(std::string_view line, std::size_t at) {
        std::string text;
        for (++at; at < line.size(); ++at) {
            const char c = line[at];
            if (c == '"') {
                words_.push_back(std::move(text));
                quoted_.push_back(true);
                return at + 1;
            }
            if (c != '\\') {
                text += c;
                continue;
            }
            if (++at == line.size()) break;
            switch (line[at]) {
                case '\\':
                case '"':
                    text += line[at];
                    break;
                case 'n':
                    text += '\n';
                    break;
                case 'r':
                    text += '\r';
                    break;
                case 't':
                    text += '\t';
                    break;
                case 'x': {
                    unsigned value = 0;
                    const char* first = line.data() + at + 1;
                    // Cut off at the line's end so that from_chars does not read past it. The test
                    // below then wants exactly two digits used: \x4 at the end of the line has too
                    // few characters, and \x4g stops after one.
                    const char* last = first + std::min<std::size_t>(2, line.size() - at - 1);
                    const auto [stop, error] = std::from_chars(first, last, value, 16);
                    if (error != std::errc() || stop != last || last - first != 2) {
                        throw LineError{"\\x in a string needs two hexadecimal digits"};
                    }
                    text += static_cast<char>(value);
                    // Skips the two digits; the loop's own step then moves to the character after
                    // them.
                    at += 2;
                    break;
                }
                default:
                    throw LineError{
                        Format("unknown escape \\{0} in a string", Escaped(line.substr(at, 1)))};
            }
        }
        throw LineError{"a string is not closed"};
    }

    // The two vectors grow together, one entry each per word. The flag tells the string "12" from
    // the plain word 12 once the quotes are gone.
    std::vector<std::string> words_;
    std::vector<bool> quoted_;
};

// The number must take up the whole word, so 12px is refused rather than read as 12. `what`
// completes the sentence "... is not ..." in the message.
template <class Number>
Number ReadNumber(const std::string& word, const char* what) {
    Number number{};
    const char* end = word.data() + word.size();
    const auto [stop, error] = ReadChars(word.data(), end, number);
    if (error != std::errc() || stop != end || word.empty()) {
        throw LineError{Format("\"{0}\" is not {1}", Escaped(word), what)};
    }
    if constexpr (std::is_floating_point_v<Number>) {
        // Infinity and NaN are refused here, which also lets the range checks of the callers work:
        // NaN compares false with both limits and would slip through them.
        if (!std::isfinite(number)) {
            throw LineError{Format("\"{0}\" is not {1}", Escaped(word), what)};
        }
    }
    return number;
}

double ReadBetween(const std::string& word, double low, double high, const char* what) {
    const double value = ReadNumber<double>(word, what);
    if (value < low || value > high) {
        throw LineError{Format("\"{0}\" is not {1}", Escaped(word), what)};
    }
    return value;
}

template <class Number>
Number ReadInRange(const std::string& word, Number low, Number high, const char* what) {
    const Number number = ReadNumber<Number>(word, what);
    if (number < low || number > high) {
        throw LineError{Format("\"{0}\" is not {1}", Escaped(word), what)};
    }
    return number;
}

// What a wall clock can read: from 1970 to the start of 2200, which leaves room for decades of
// frames before the nanosecond count runs out.
constexpr std::int64_t kLatestClockStart = std::int64_t{7'258'118'400} * 1'000'000'000;
// No zone lies further from UTC.
constexpr std::int64_t kWidestUtcOffset = 18 * 3600;

int ReadSide(const std::string& word) {
    const int side = ReadNumber<int>(word, "a size in pixels");
    // The shift binds before the comparison, so the upper limit is 65536, itself allowed. Zero and
    // negative sizes are refused.
    if (side < 1 || side > 1 << 16) {
        throw LineError{Format("\"{0}\" is not a size in pixels", Escaped(word))};
    }
    return side;
}

// Reads the lines of a replay in order; each Read* takes one line's words.
class Reader {
  public:
    // Keeps just a view of the version, so the text behind it must outlive the Reader.
    explicit Reader(std::string_view version) : version_(version) {}

    void Line(int number, std::string_view line) {
        // Comments are dropped before any other check: they may hold control characters, may stand
        // anywhere after the first line, even after the end state, and do not move the stage on.
        if (!line.empty() && line.front() == '#') return;
        if (line.empty()) throw LineError{"an empty line"};
        RefuseControls(line);
        const Words words(line);
        switch (stage_) {
            case Stage::Format:
                ReadFormat(words);
                break;
            case Stage::Version:
                ReadVersion(words);
                break;
            case Stage::Seed:
                Expect(words, "seed", 2, "seed NUMBER");
                header().seed = ReadNumber<std::uint64_t>(words[1], "a whole number");
                break;
            case Stage::Clock:
                Expect(words, "clock", 3, "clock NANOSECONDS OFFSET");
                header().clockStart =
                    ReadInRange<std::int64_t>(words[1], 0, kLatestClockStart,
                                              "a time from 1970 to 2200 in nanoseconds since 1970");
                header().utcOffset = ReadInRange(words[2], -kWidestUtcOffset, kWidestUtcOffset,
                                                 "a zone offset from -64800 to 64800 seconds");
                break;
            case Stage::Screen:
                Expect(words, "screen", 3, "screen WIDTH HEIGHT");
                header().screenWidth = ReadSide(words[1]);
                header().screenHeight = ReadSide(words[2]);
                break;
            case Stage::Network:
                ReadNetwork(words);
                break;
            case Stage::Ads:
                ReadAds(words);
                break;
            case Stage::Settings:
                ReadSetting(number, words, line);
                break;
            case Stage::Frames:
                ReadFrameLine(words, line);
                break;
            case Stage::Ended:
                throw LineError{"nothing may follow the end state"};
        }
        // Each header stage takes exactly one line, so an accepted line moves on to the next; a
        // refused one has thrown before this. From Settings on, any number of lines may follow,
        // and ReadSetting and ReadFrameLine change the stage themselves. This needs the stages to
        // be declared in the order of the lines.
        if (stage_ < Stage::Settings) stage_ = static_cast<Stage>(static_cast<int>(stage_) + 1);
    }

    // Settings is reached once the ads line is accepted, so a replay without options, frames or an
    // end state still counts as whole. The replay is moved out, so this is to be called once,
    // after the last line.
    Replay Finish() {
        if (stage_ < Stage::Settings) {
            throw LineError{"the header ends early (the file is cut short or not a replay)"};
        }
        return std::move(replay_);
    }

  private:
    // The order is used: Line adds one to step through the header, and Line and Finish compare
    // with Settings to tell whether the header is complete.
    enum class Stage {
        Format,
        Version,
        Seed,
        Clock,
        Screen,
        Network,
        Ads,
        Settings,
        Frames,
        Ended
    };

    ReplayHeader& header() { return replay_.header; }

    // Checks the first word and the number of words, the first included. Callers rely on it before
    // they index into the line: "seed 42" needs a count of 2.
    static void Expect(const Words& words, const char* first, std::size_t count,
                       const char* shape) {
        if (words[0] != first || words.size() != count) {
            throw LineError{Format("expected \"{0}\"", shape)};
        }
    }

    void ReadFormat(const Words& words) {
        const std::string magic = MagicWord();
        // The joined text is a temporary that lives until Expect returns, long enough for the
        // message to be built from it.
        Expect(words, magic.c_str(), 2, (magic + " FORMAT").c_str());
        const int format = ReadNumber<int>(words[1], "a format number");
        if (format != kReplayFormat) {
            throw LineError{Format("replay format {0}; this version of the game reads format {1}",
                                   format, kReplayFormat)};
        }
    }

    void ReadVersion(const Words& words) {
        Expect(words, "version", 2, "version VERSION");
        // The comparison is for the exact text, so 0.1 and 0.10 are different versions.
        if (words[1] != version_) {
            throw LineError{
                Format("recorded by {2} {0}, but this is {2} {1}, whose frames would differ; "
                       "replay it with {2} {0}",
                       Escaped(words[1]), version_, GameName())};
        }
        header().version = words[1];
    }

    void ReadNetwork(const Words& words) {
        Expect(words, "network", 2, "network offline|mobile-data|local-network");
        // The 3 is the number of values tried, from 0 to 2. It has to grow with the enumeration,
        // or a new value would be written but not read back. The 3 in ReadAds and the 4 in
        // ReadOverlay work the same way.
        const auto reachability = Named<NetworkReachability>(words[1], 3);
        if (!reachability) throw LineError{Format("unknown network \"{0}\"", Escaped(words[1]))};
        header().reachability = *reachability;
    }

    void ReadAds(const Words& words) {
        Expect(words, "ads", 5, "ads FILL LATENCY SHOW-FAIL watch|close|person");
        ads::AdNetworkSettings& ads = header().ads;
        ads.fillRate = ReadBetween(words[1], 0, 1, "a rate from 0 to 1");
        ads.loadLatency = ReadBetween(words[2], 0, 1e12, "a number of seconds");
        ads.showFailRate = ReadBetween(words[3], 0, 1, "a rate from 0 to 1");
        const auto viewer = Named<ads::AdViewer>(words[4], 3);
        if (!viewer) throw LineError{Format("unknown advert viewer \"{0}\"", Escaped(words[4]))};
        ads.viewer = *viewer;
    }

    void ReadSetting(int number, const Words& words, std::string_view line) {
        if (words[0] == "frame" || words[0] == "end") {
            // The first frame or end line closes the settings: an option or pref after it is taken
            // for an unknown event. The stage is set before the call because an end line moves it
            // on to Ended, which setting it afterwards would undo.
            stage_ = Stage::Frames;
            ReadFrameLine(words, line);
        } else if (words[0] == "option") {
            Expect(words, "option", 3, "option NAME VALUE");
            // Written as they stand, so never strings.
            if (words.quoted(1) || words.quoted(2)) {
                throw LineError{"an option's name and value are plain words, not strings"};
            }
            header().options.push_back({words[1], words[2], number});
        } else if (words[0] == "pref") {
            ReadPref(words);
        } else {
            throw LineError{Format("unknown setting \"{0}\"", Escaped(words[0]))};
        }
    }

    void ReadPref(const Words& words) {
        if (words.size() != 4 || !words.quoted(2)) {
            throw LineError{"expected \"pref int|float|string \\\"KEY\\\" VALUE\""};
        }
        // The zero is a placeholder; each branch below replaces it or throws. The kind word
        // decides which type the value holds, so "pref float" with 1 gives a double, not a whole
        // number.
        PrefsEntry entry{words[2], std::int64_t{0}};
        if (words[1] == "int") {
            entry.value = ReadNumber<std::int64_t>(words[3], "a whole number");
        } else if (words[1] == "float") {
            entry.value = ReadNumber<double>(words[3], "a number");
        } else if (words[1] == "string" && words.quoted(3)) {
            entry.value = words[3];
        } else if (words[1] == "string") {
            throw LineError{"a string preference's value must be quoted"};
        } else {
            throw LineError{Format("unknown kind of preference \"{0}\"", Escaped(words[1]))};
        }
        header().prefs.push_back(std::move(entry));
    }

    void ReadFrameLine(const Words& words, std::string_view line) {
        const std::string& first = words[0];
        if (first == "frame") {
            Expect(words, "frame", 2, "frame SECONDS");
            ReplayFrame frame;
            frame.elapsed = ReadBetween(words[1], 0, 1e12, "a number of seconds");
            // A frame starts with the size of the one before, or the header's if it is the first,
            // and a size line after it changes that. With 540 by 960 in the header and "size 960
            // 540" under the second frame, the first is 540 by 960 and all later ones are 960 by
            // 540 until the next size line.
            frame.screenWidth =
                replay_.frames.empty() ? header().screenWidth : replay_.frames.back().screenWidth;
            frame.screenHeight =
                replay_.frames.empty() ? header().screenHeight : replay_.frames.back().screenHeight;
            replay_.frames.push_back(std::move(frame));
            return;
        }
        if (first == "end") {
            if (words.size() < 2) throw LineError{"expected \"end STATE\""};
            // Taken from the line rather than the words, so the state's own spacing is kept; 4 is
            // the length of "end" and its space. The line has been through Words by then, so a
            // word of the state that starts with a quote must be a properly closed string.
            replay_.end = std::string(line.substr(4));
            stage_ = Stage::Ended;
            return;
        }
        if (replay_.frames.empty()) {
            throw LineError{Format("\"{0}\" before any frame", Escaped(first))};
        }
        // Every remaining line belongs to the latest frame. Overlay inputs and events go to
        // separate lists, so the order within each is kept but not how the two were mixed.
        ReplayFrame& frame = replay_.frames.back();
        if (first == "size") {
            Expect(words, "size", 3, "size WIDTH HEIGHT");
            frame.screenWidth = ReadSide(words[1]);
            frame.screenHeight = ReadSide(words[2]);
        } else if (first == "overlay") {
            frame.overlay.push_back(ReadOverlay(words));
        } else {
            frame.events.push_back(ReadEvent(words));
        }
    }

    static OverlayInput ReadOverlay(const Words& words) {
        if (words.size() == 2 && words[1] == "back") return {OverlayInput::Kind::Back};
        if (words.size() != 4) throw LineError{"expected \"overlay down|move|up|cancel X Y\""};
        const auto phase = Named<PointerPhase>(words[1], 4);
        if (!phase) throw LineError{Format("unknown overlay event \"{0}\"", Escaped(words[1]))};
        return {
            OverlayInput::Kind::Pointer,
            *phase,
            {ReadNumber<float>(words[2], "a position"), ReadNumber<float>(words[3], "a position")}};
    }

    static InputEvent ReadEvent(const Words& words) {
        // The first two words together name the event, such as "touch down" or "focus lost". A
        // lone word is tried as it is, matches nothing and is reported as unknown.
        const std::string kind = words.size() > 1 ? words[0] + " " + words[1] : words[0];
        for (int i = 0; i < kMostEventTypes; ++i) {
            const EventLine shape = LineOf(static_cast<Type>(i));
            if (!shape.words || kind != shape.words) continue;
            // Two words for the name, then what the event's kind carries. "touch down 0 270.5 480"
            // needs 2 + 1 + 2 = 5 words, "touch cancel 0" needs 3 and "focus lost" 2. The exact
            // count is what allows the reads below to index without checking.
            const std::size_t count = 2 + (shape.finger ? 1 : 0) + (shape.position ? 2 : 0) +
                                      (shape.key || shape.padButton ? 1 : 0);
            if (words.size() != count) {
                throw LineError{Format("expected \"{0}{1}{2}{3}{4}\"", shape.words,
                                       shape.finger ? " FINGER" : "", shape.position ? " X Y" : "",
                                       shape.key ? " KEY" : "", shape.padButton ? " BUTTON" : "")};
            }
            InputEvent event{static_cast<Type>(i)};
            // The values are read in the order WriteFrame writes them: finger, x, y, then the key
            // or button. No kind has both a key and a button, so `at` need not move on after the
            // last one.
            std::size_t at = 2;
            if (shape.finger) event.fingerId = ReadNumber<int>(words[at++], "a finger number");
            if (shape.position) {
                event.position.x = ReadNumber<float>(words[at++], "a position");
                event.position.y = ReadNumber<float>(words[at++], "a position");
            }
            if (shape.key) {
                const auto key = Named<Key>(words[at], static_cast<int>(Key::Count));
                if (!key) throw LineError{Format("unknown key \"{0}\"", Escaped(words[at]))};
                event.key = *key;
            }
            if (shape.padButton) {
                const auto button = Named<PadButton>(words[at], static_cast<int>(PadButton::Count));
                if (!button) {
                    throw LineError{Format("unknown pad button \"{0}\"", Escaped(words[at]))};
                }
                event.padButton = *button;
            }
            return event;
        }
        throw LineError{Format("unknown event \"{0}\"", Escaped(kind))};
    }

    std::string_view version_;
    Stage stage_ = Stage::Format;
    Replay replay_;
};

}  // namespace

ReplayReading ParseReplay(std::string_view text, std::string_view version) {
    Reader reader(version);
    // Counts from 1 and lives outside the try block, so the handler can name the line that was
    // being read.
    int number = 0;
    try {
        const std::string magic = MagicWord() + " ";
        if (!text.starts_with(magic)) {
            ++number;
            throw LineError{
                Format("not a {0} replay (one starts with \"{1}\")", GameName(), magic)};
        }
        std::size_t at = 0;
        while (at < text.size()) {
            ++number;
            const std::size_t newline = text.find('\n', at);
            // A last line without its newline is refused even if it looks complete, since "frame
            // 0.03" may be the beginning of "frame 0.033".
            if (newline == std::string_view::npos) {
                throw LineError{"cut short: the file ends inside this line"};
            }
            std::string_view line = text.substr(at, newline - at);
            // Windows line endings, from an editor or a copy: strings escape their CRs, so a
            // bare one only ever ends a line.
            if (line.ends_with('\r')) line.remove_suffix(1);
            reader.Line(number, line);
            at = newline + 1;
        }
        // A header that ends early is reported at the line after the last one, where the next
        // header line should have been.
        ++number;
        return {reader.Finish(), {}};
    } catch (const LineError& error) {
        return {std::nullopt, Format("line {0}: {1}", number, error.message)};
    }
}

ReplayReading ReadReplay(const std::filesystem::path& file, std::string_view version) {
    std::error_code ignored;
    // On some systems a folder can be opened like a file and fails only when read, so it is told
    // apart first. A path that does not exist gives false here and is reported by the open below.
    if (std::filesystem::is_directory(file, ignored)) {
        return {std::nullopt, "is a folder, not a replay file"};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, Format("cannot be read: {0}", std::strerror(errno))};
    // The first word first, so a file that is no replay (a device that never ends, a huge
    // file) is refused without reading it all.
    const std::string magic = MagicWord() + " ";
    std::string text(magic.size(), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the first word leaves fewer characters than were asked for. Cutting the
    // text to what was read keeps the padding zeros out of the comparison and out of the parse.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text == magic) {
        std::ostringstream rest;
        rest << in.rdbuf();
        text += rest.str();
    }
    // Reaching the end of a short file sets other flags than this one, so such a file goes on to
    // ParseReplay and is refused there as no replay.
    if (in.bad()) return {std::nullopt, Format("cannot be read: {0}", std::strerror(errno))};
    return ParseReplay(text, version);
}

std::unique_ptr<ReplayWriter> ReplayWriter::Open(const std::filesystem::path& file,
                                                 const ReplayHeader& header, std::string& error) {
    // Mode "w" empties a file that already exists, before anything of the new replay is written.
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (!out) {
        error = std::strerror(errno);
        return nullptr;
    }
    // The writer owns the open file from here on, so returning early closes it. The constructor is
    // private, which rules out make_unique. The lines that follow must keep the order of the
    // Reader's stages.
    std::unique_ptr<ReplayWriter> writer(new ReplayWriter(out));
    writer->Write("%s %d\n", MagicWord().c_str(), kReplayFormat);
    writer->Write("version %s\n", header.version.c_str());
    writer->Write("seed %llu\n", static_cast<unsigned long long>(header.seed));
    writer->Write("clock %lld %lld\n", static_cast<long long>(header.clockStart),
                  static_cast<long long>(header.utcOffset));
    writer->Write("screen %d %d\n", header.screenWidth, header.screenHeight);
    writer->Write("network %s\n", NameOf(header.reachability));
    writer->Write("ads %.17g %.17g %.17g %s\n", header.ads.fillRate, header.ads.loadLatency,
                  header.ads.showFailRate, NameOf(header.ads.viewer));
    for (const ReplayOption& option : header.options) {
        // Written without quotes, so a name or value must be a single word without spaces; the
        // same goes for the version above. The option's own line number is not written, since
        // reading sets it anew.
        writer->Write("option %s %s\n", option.name.c_str(), option.value.c_str());
    }
    for (const PrefsEntry& entry : header.prefs) {
        const std::string key = Quote(entry.key);
        if (const std::int64_t* number = std::get_if<std::int64_t>(&entry.value)) {
            writer->Write("pref int %s %lld\n", key.c_str(), static_cast<long long>(*number));
        } else if (const double* real = std::get_if<double>(&entry.value)) {
            // Seventeen digits are enough to give back the same double: 0.1 is written as
            // 0.10000000000000001.
            writer->Write("pref float %s %.17g\n", key.c_str(), *real);
        } else {
            writer->Write("pref string %s %s\n", key.c_str(),
                          Quote(std::get<std::string>(entry.value)).c_str());
        }
    }
    // WriteFrame compares with these, so a first frame of the header's size gets no size line,
    // just as the Reader assumes.
    writer->screenWidth_ = header.screenWidth;
    writer->screenHeight_ = header.screenHeight;
    // Flushing pushes the buffered header out, so a full disk shows now and not at some later
    // frame.
    if (std::fflush(out) != 0 || writer->failed_) {
        error = std::strerror(errno);
        return nullptr;
    }
    return writer;
}

ReplayWriter::~ReplayWriter() {
    // For a run that stops without an end state. WriteEnd sets the pointer to null, so the file is
    // not closed twice.
    if (file_) std::fclose(file_);
}

void ReplayWriter::Write(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    // Remembered and never cleared, so a failure in any frame still makes WriteEnd return false.
    // Callers in between are not told.
    if (std::vfprintf(file_, format, arguments) < 0) failed_ = true;
    va_end(arguments);
}

void ReplayWriter::WriteFrame(const ReplayFrame& frame) {
    if (!file_) return;
    Write("frame %.17g\n", frame.elapsed);
    // Only a change is written, and after the frame line, because the Reader applies a size to the
    // latest frame.
    if (frame.screenWidth != screenWidth_ || frame.screenHeight != screenHeight_) {
        screenWidth_ = frame.screenWidth;
        screenHeight_ = frame.screenHeight;
        Write("size %d %d\n", screenWidth_, screenHeight_);
    }
    for (const OverlayInput& input : frame.overlay) {
        if (input.kind == OverlayInput::Kind::Back) {
            Write("overlay back\n");
        } else {
            Write("overlay %s %.9g %.9g\n", NameOf(input.phase), input.position.x,
                  input.position.y);
        }
    }
    for (const InputEvent& event : frame.events) {
        const EventLine shape = LineOf(event.type);
        const char* key = NameOf(event.key);
        const char* button = NameOf(event.padButton);
        // Events without a key or button of their own changed nothing.
        if (!shape.words || (shape.key && !key) || (shape.padButton && !button)) continue;
        Write("%s", shape.words);
        if (shape.finger) Write(" %d", event.fingerId);
        if (shape.position) Write(" %.9g %.9g", event.position.x, event.position.y);
        if (shape.key) Write(" %s", key);
        if (shape.padButton) Write(" %s", button);
        Write("\n");
    }
    // Hands the frame from the process's buffer to the system once its lines are complete;
    // otherwise the last frames would be lost with a killed process.
    if (std::fflush(file_) != 0) failed_ = true;
}

bool ReplayWriter::WriteEnd(std::string_view endState) {
    if (!file_) return false;
    // The length is passed along because a string_view need not end in a zero. The state is
    // written without escapes, so it must be one line without control characters to be read back.
    Write("end %.*s\n", static_cast<int>(endState.size()), endState.data());
    // Closing writes out what is still buffered and can fail itself, so its result counts as well.
    // Afterwards WriteFrame does nothing and a second WriteEnd returns false.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed && !failed_;
}

}  // namespace lf
