/*
 * Counts crashes and revivals from the game's state changes and joins them with the score, the
 * coins and the frame counts into one line. It must exist before the frames run, or it misses
 * changes, and Describe needs the scene's managers still there.
 */
#include "app/RunSummary.h"

#include "actors/CoinManager.h"
#include "platform/core/Format.h"
#include "platform/core/SceneContext.h"
#include "platform/core/Time.h"
#include "run/GameManager.h"
#include "run/ScoreManager.h"

namespace lf::app {

RunSummary::RunSummary()
    : stateToken_(GameManager::GameStateChanged().Add(
          [this](GameState now, GameState before) { OnGameStateChanged(now, before); })) {
    crashFrames_.reserve(16);
}

RunSummary::~RunSummary() {
    // After its engine the event has gone, and the listener with it.
    if (SceneContext::Exists()) GameManager::GameStateChanged().Remove(stateToken_);
}

// Only a direct step from GameOver to Playing is a revival; a restart that passes through another
// state is not counted.
void RunSummary::OnGameStateChanged(GameState now, GameState before) {
    if (now == GameState::GameOver) crashFrames_.push_back(Time::frameCount());
    if (now == GameState::Playing && before == GameState::GameOver) ++revivals_;
}

std::string RunSummary::Describe(std::uint64_t frames) const {
    const Tarvo::ScoreManager* score = Tarvo::ScoreManager::Instance();
    const Tarvo::CoinManager* coins = Tarvo::CoinManager::Instance();
    std::string crashes = Format("{0} crashes", crashFrames_.size());
    for (std::size_t i = 0; i < crashFrames_.size(); ++i) {
        crashes += Format("{0}{1}", i == 0 ? " (game frames " : ", ", crashFrames_[i]);
    }
    if (!crashFrames_.empty()) crashes += ")";
    // Paused frames are the difference: 1000 driven and 950 counted by the game give 50. A scene
    // without the managers reports zeros.
    return Format("{0} frames ({1} paused), score {2}, best {3}, coins {4}, {5}, {6} revivals",
                  frames, frames - Time::frameCount(), score ? score->Score() : 0,
                  score ? score->HighScore() : 0, coins ? coins->Coins() : 0, crashes, revivals_);
}

}  // namespace lf::app
