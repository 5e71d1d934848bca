/*
 * Counts a run's points and keeps the best total in the preference store. AddScore announces each
 * total, then passes one that beats the best to UpdateHighScore, which stores and announces it.
 * Reset reads that stored best back.
 */
#include "run/ScoreManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/core/CreationRules.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/prefs/Preferences.h"

namespace Tarvo {

void ScoreManager::Awake() {
    lf::KeepFirstInstance(lf::SceneInstance<ScoreManager>(), *this);
}

void ScoreManager::Start() {
    Reset();
}

void ScoreManager::Reset() {
    score_ = 0;
    highScore_ = lf::Preferences::GetInt(HIGHSCORE, 0);
    hasNewHighScore_ = false;
}

void ScoreManager::AddScore(int amount) {
    // Added in 64 bits, since an int sum could overflow before the clamp: INT_MAX plus 1 is held
    // at INT_MAX.
    const std::int64_t score = std::int64_t{score_} + amount;
    if (score > INT_MAX) {
        lf::Debug::LogWarning(lf::Format("The score cannot pass {0}; it stays at {0}", INT_MAX));
    }
    score_ = static_cast<int>(std::clamp<std::int64_t>(score, INT_MIN, INT_MAX));
    ScoreUpdated().Raise(score_);
    BoosterProgressUpdated().Raise(score_);
    // Score listeners have already run, so during their calls HighScore() still gave the old best.
    if (score_ > highScore_) {
        UpdateHighScore(score_);
        hasNewHighScore_ = true;
    } else {
        hasNewHighScore_ = false;
    }
}

void ScoreManager::UpdateHighScore(int newHighScore) {
    if (newHighScore <= highScore_) return;
    highScore_ = newHighScore;
    lf::Preferences::SetInt(HIGHSCORE, newHighScore);
    HighscoreUpdated().Raise(highScore_);
}

}  // namespace Tarvo
