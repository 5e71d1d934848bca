#include "run/ScoreManager.h"

#include "platform/core/CreationRules.h"
#include "platform/prefs/PlayerPrefs.h"

namespace Tarvo {

void ScoreManager::Awake() {
    lf::KeepFirstInstance(instance_, *this);
}

void ScoreManager::Start() {
    Reset();
}

void ScoreManager::Reset() {
    score_ = 0;
    highScore_ = lf::PlayerPrefs::GetInt(HIGHSCORE, 0);
    hasNewHighScore_ = false;
}

void ScoreManager::AddScore(int amount) {
    score_ += amount;
    ScoreUpdated.Raise(score_);
    BoosterProgressUpdated.Raise(score_);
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
    lf::PlayerPrefs::SetInt(HIGHSCORE, newHighScore);
    HighscoreUpdated.Raise(highScore_);
}

}  // namespace Tarvo
