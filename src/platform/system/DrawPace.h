#pragma once

#include <chrono>

namespace lf {

// How often a window draws with smooth motion: with the display where presenting waits for
// it, else sleeping to the display's refresh rate (60 when unknown), or to the player's cap.
// A driver may take vsync and not wait (a software one), so the first half second tells.
class DrawPace {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kUnknownRefreshRate = 60;
    static constexpr double kTrialSeconds = 0.5;

    // `vsync`: the driver took it; `refreshRate` 0 when unknown; `cap` 0 for none.
    void Start(bool vsync, int refreshRate, int cap, Clock::time_point now);
    // Each picture shown.
    void Presented(Clock::time_point now);
    // The passes a second the loop sleeps to, 0 while the display paces it.
    int passesPerSecond() const;
    bool displayPaces() const { return vsync_ == Vsync::Paces; }
    bool trying() const { return vsync_ == Vsync::Trying; }

  private:
    enum class Vsync { Off, Trying, Paces };

    Vsync vsync_ = Vsync::Off;
    int refreshRate_ = kUnknownRefreshRate;
    int cap_ = 0;
    Clock::time_point trialStart_;
    int trialPresents_ = 0;
};

}  // namespace lf
