#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "run/GameState.h"

namespace lf::app {

// The end state of a run, printed at the end of a recording and of its replay so that a person
// or a test can see they are the same: frames, score, best score, coins, the frames of the
// crashes and the revivals.
class RunSummary {
  public:
    RunSummary();
    ~RunSummary();
    RunSummary(const RunSummary&) = delete;
    RunSummary& operator=(const RunSummary&) = delete;

    // `frames` counts every frame the driver ran, paused ones included.
    std::string Describe(std::uint64_t frames) const;

  private:
    void OnGameStateChanged(GameState now, GameState before);

    Event<GameState, GameState>::Token stateToken_;
    std::vector<std::uint64_t> crashFrames_;
    int revivals_ = 0;
};

}  // namespace lf::app
