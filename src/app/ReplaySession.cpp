/*
 * Makes a run repeatable by recording what it starts from and its input, or by putting a recording
 * in their place. The runner calls the steps in order: construction, EffectiveOptions,
 * PrepareTheRun, SetUpAdNetwork, Start, the frames, then Finish. Start creates either a recorder
 * or a replayer, never both, and the later steps go by which one exists. The header fills up in
 * two stages, in PrepareTheRun and in Start, before the writer is opened with it.
 */
#include "app/ReplaySession.h"

#include <chrono>
#include <cstdio>

#include "platform/core/Screen.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Application.h"
#include "platform/system/Clock.h"

namespace lf::app {

namespace {
// The one option a run is set up with that a replay must know: the play button was pressed
// by --autostart (or --autopilot), not through the input.
constexpr const char* kAutostart = "autostart";
}  // namespace

const char* GameVersion() {
    return LANEFIRE_VERSION;
}

// The replay is stored only after all its options have passed, so a refused file leaves replay()
// null as well as usable() false.
ReplaySession::ReplaySession(const Options& options) : options_(options) {
    if (options.replay.empty()) return;
    ReplayReading reading = ReadReplay(options.replay, GameVersion());
    if (!reading.replay) {
        std::fprintf(stderr, "lanefire: %s: %s\n", options.replay.c_str(), reading.error.c_str());
        usable_ = false;
        return;
    }
    for (const ReplayOption& option : reading.replay->header.options) {
        // A run set up by an option this code does not know could not be repeated faithfully, so
        // the file is refused. "autostart 1" passes; "autostart 2" does not.
        if (option.name != kAutostart || (option.value != "0" && option.value != "1")) {
            std::fprintf(stderr, "lanefire: %s: line %d: unknown option \"%s %s\"\n",
                         options.replay.c_str(), option.line, option.name.c_str(),
                         option.value.c_str());
            usable_ = false;
            return;
        }
        autostart_ = option.value == "1";
    }
    replay_ = std::move(reading.replay);
}

ReplaySession::~ReplaySession() = default;

// With a replay the recorded value wins even when it is false; a file without the option counts as
// false.
Options ReplaySession::EffectiveOptions() const {
    Options effective = options_;
    if (replay_) effective.autostart = autostart_;
    return effective;
}

void ReplaySession::PrepareTheRun(std::uint64_t seed) {
    if (replay_) {
        // The player's own saved game is neither read nor changed.
        std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
        // The store is filled before it is put to use, so the game's first read already finds the
        // recorded values.
        for (const PrefsEntry& entry : replay_->header.prefs) store->Put(entry);
        Preferences::Use(std::move(store));
        Application::SetInternetReachability(replay_->header.reachability);
        // Watching a run again opens none of the pages it opened.
        Application::SetOpensUrls(false);
        return;
    }
    if (!recording()) return;
    using namespace std::chrono;
    // One reading serves both the start time and the UTC offset, so they describe the same moment.
    const Clock::TimePoint now = Clock::Now();
    header_.version = GameVersion();
    header_.seed = seed;
    header_.clockStart = duration_cast<nanoseconds>(now.time_since_epoch()).count();
    header_.utcOffset = Clock::UtcOffset(floor<seconds>(now)).count();
    // The runner has applied --offline by now, so the recording notes the network as the game will
    // see it.
    header_.reachability = Application::reachability();
    // The autopilot also has the play button pressed for it. A replay runs without the autopilot,
    // so that press must be noted as an autostart.
    if (options_.autostart || options_.autopilot) header_.options.push_back({kAutostart, "1"});
    header_.prefs = Preferences::Store().Entries();
}

void ReplaySession::SetUpAdNetwork(ads::AdNetwork& network) const {
    // Replaces all the settings at once, which is why the runner calls this after applying the
    // command line's.
    if (replay_) network.settings() = replay_->header.ads;
}

bool ReplaySession::Start(Engine& engine, Platform& platform) {
    if (replay_) {
        summary_.emplace();
        replayer_.emplace(engine, platform.input(), &platform.ads(), *replay_);
        return true;
    }
    if (!recording()) return true;
    // The picture size and the advert settings are settled only once the platform is set up, so
    // they join the header here, just before the file is opened.
    header_.screenWidth = Screen::width();
    header_.screenHeight = Screen::height();
    header_.ads = platform.ads().settings();
    std::string error;
    std::unique_ptr<ReplayWriter> writer = ReplayWriter::Open(options_.record, header_, error);
    // Nothing has been created yet at this point, so a failed start leaves no recorder behind.
    if (!writer) {
        std::fprintf(stderr, "lanefire: cannot write the recording to %s: %s\n",
                     options_.record.c_str(), error.c_str());
        return false;
    }
    summary_.emplace();
    recorder_.emplace(engine, platform.input(), std::move(writer), header_);
    return true;
}

// Goes by what Start created, so it must be called after it. When recording, the caller has to use
// the returned overlay, or the recorder misses what the original is given.
Overlay* ReplaySession::OverlayForTheDesktop(Overlay* overlay) {
    if (replayer_) return nullptr;
    if (recorder_) return recorder_->Watch(overlay);
    return overlay;
}

int ReplaySession::Finish() {
    if (recorder_) {
        // The summary is read and released while the engine still exists, since the session
        // outlives it. The end state goes into the file as its last word, for a replay to compare
        // with.
        const std::string end = summary_->Describe(recorder_->frames());
        summary_.reset();
        const bool written = recorder_->Finish(end);
        recorder_.reset();
        std::printf("End state: %s\n", end.c_str());
        if (!written) {
            std::fprintf(stderr, "lanefire: the recording in %s is incomplete: %s\n",
                         options_.record.c_str(), "not all of it could be written");
            return 1;
        }
        std::printf("Recorded to %s\n", options_.record.c_str());
        return 0;
    }
    if (!replayer_) return 0;
    // Both counts come from the replayer, so they are taken before it is released.
    const std::uint64_t played = replayer_->frames();
    const std::uint64_t left = replayer_->framesLeft();
    const std::string end = summary_->Describe(played);
    summary_.reset();
    replayer_.reset();
    std::printf("End state: %s\n", end.c_str());
    // A run stopped early has an end state of its own: with 300 of 1000 frames played, 700 are
    // left, and a comparison would report a false difference. This counts as a normal end.
    if (left > 0) {
        std::printf("The replay was stopped after %llu of its %zu frames\n",
                    static_cast<unsigned long long>(played), replay_->frames.size());
        return 0;
    }
    if (replay_->end.empty()) {
        std::printf("The recording has no end state (its run was cut short): nothing to compare\n");
        return 0;
    }
    // Compared as text, so a single differing number, or a change in how Describe words it, counts
    // as a divergence.
    if (end != replay_->end) {
        std::fprintf(stderr,
                     "lanefire: the replay diverged from its recording, which ended with: %s\n",
                     replay_->end.c_str());
        return 3;
    }
    std::printf("The replay matches its recording\n");
    return 0;
}

}  // namespace lf::app
