/*
 * Settles whether the display or a sleep paces drawing by timing it. Start opens a trial when the
 * driver took vsync and no cap is set; Presented counts pictures until the trial time is up and
 * decides once; passesPerSecond turns the result into a rate. Start comes first, as it resets the
 * count and the trial's beginning.
 */
#include "platform/system/DrawPace.h"

#include <string>

#include "platform/core/Log.h"

namespace lf {

namespace {
// Half as many pictures again as the display shows: presenting does not wait for it.
constexpr double kTooManyShare = 1.5;
}  // namespace

void DrawPace::Start(bool vsync, int refreshRate, int cap, Clock::time_point now) {
    refreshRate_ = refreshRate > 0 ? refreshRate : kUnknownRefreshRate;
    cap_ = cap > 0 ? cap : 0;
    vsync_ = vsync && cap_ == 0 ? Vsync::Trying : Vsync::Off;
    trialStart_ = now;
    trialPresents_ = 0;
    if (vsync_ == Vsync::Off) {
        Debug::Log("Drawing capped at " + std::to_string(passesPerSecond()) + " frames a second" +
                   (cap_ > 0 ? "" : ": no vsync"));
    }
}

void DrawPace::Presented(Clock::time_point now) {
    if (vsync_ != Vsync::Trying) return;
    ++trialPresents_;
    const double seconds = std::chrono::duration<double>(now - trialStart_).count();
    if (seconds < kTrialSeconds) return;
    // At 60 Hz over 0.5 s the limit is 1.5 * 60 * 0.5 = 45 pictures: 46 shown means presenting
    // does not wait.
    const bool tooMany = trialPresents_ > kTooManyShare * refreshRate_ * seconds;
    vsync_ = tooMany ? Vsync::Off : Vsync::Paces;
    Debug::Log(tooMany ? "Vsync does not wait for the display: drawing capped at " +
                             std::to_string(refreshRate_) + " frames a second"
                       : std::string("Drawing with the display's vsync"));
}

int DrawPace::passesPerSecond() const {
    if (cap_ > 0) return cap_;
    return vsync_ == Vsync::Off ? refreshRate_ : 0;
}

}  // namespace lf
