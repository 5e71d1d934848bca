#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "app/RunSummary.h"
#include "platform/Platform.h"
#include "platform/replay/InputRecording.h"
#include "platform/replay/ReplayFile.h"

namespace lf::app {

// The game's version, written into every recording and required of every replay.
const char* GameVersion();

// What --record or --replay adds to a run, in either driver; with neither it adds nothing.
class ReplaySession {
  public:
    // Reads the replay that --replay names, if any. On failure it prints the one-line reason
    // and the session is not usable(): the run must end with exit code 2.
    explicit ReplaySession(const Options& options);
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    bool usable() const { return usable_; }
    const Replay* replay() const { return replay_ ? &*replay_ : nullptr; }
    bool recording() const { return !options_.record.empty(); }
    // The options as the recorded run had them (its autostart), the others as given.
    Options EffectiveOptions() const;

    // Before the engine exists and after the saved game is open: a replay puts an in-memory copy
    // of the recorded saved game in its place and the recorded network; a recording notes the
    // saved game, the clock and the seed for its header.
    void PrepareTheRun(std::uint64_t seed);
    std::uint64_t SeedOr(std::uint64_t seed) const { return replay_ ? replay_->header.seed : seed; }
    SoundEnds soundEnds() const {
        return recording() || replay_ ? SoundEnds::OnTheFrameClock : SoundEnds::OnTheDevice;
    }
    // The ad network as recorded, when replaying.
    void SetUpAdNetwork(ads::AdNetwork& network) const;

    // Once the platform exists, before the first frame. False (the reason printed) when the
    // recording cannot be written.
    bool Start(Engine& engine, Platform& platform);
    // The overlay the desktop's input should be given: a replay hears no person, a recording
    // writes down what the overlay is given.
    Overlay* OverlayForTheDesktop(Overlay* overlay);
    // A replay's last frame is next.
    bool AtLastFrame() const { return replayer_ && replayer_->framesLeft() == 1; }
    std::uint64_t framesLeft() const { return replayer_ ? replayer_->framesLeft() : 0; }

    // After the last frame: prints the end state; for a replay, whether it matched the
    // recording's. Returns the run's exit code: 1 when the recording lost data, 3 when the
    // replay diverged, else 0.
    int Finish();

  private:
    Options options_;
    bool usable_ = true;
    std::optional<Replay> replay_;
    bool autostart_ = false;
    ReplayHeader header_;  // of the recording being made
    std::optional<RunSummary> summary_;
    std::optional<InputRecorder> recorder_;
    std::optional<InputReplay> replayer_;
};

}  // namespace lf::app
