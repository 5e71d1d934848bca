#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/SceneContext.h"

namespace Tarvo {

// The score of the current run and the best score on this device. The first instance serves
// the whole app.
class ScoreManager : public lf::Behaviour {
  public:
    // Every scene with a run controller has one: reach it directly.
    static ScoreManager* Instance() { return lf::FindSceneInstance<ScoreManager>(); }

    static lf::Event<int>& ScoreUpdated() { return Shared().scoreUpdated; }
    static lf::Event<int>& HighscoreUpdated() { return Shared().highscoreUpdated; }
    // Carries the whole score, right after ScoreUpdated.
    static lf::Event<int>& BoosterProgressUpdated() { return Shared().boosterProgressUpdated; }

    int Score() const { return score_; }
    int HighScore() const { return highScore_; }
    // The last point added took the score above the previous best.
    bool HasNewHighScore() const { return hasNewHighScore_; }

    void Awake() override;
    void Start() override;

    // Raises nothing.
    void Reset();
    void AddScore(int amount);
    void UpdateHighScore(int newHighScore);

  private:
    static constexpr const char* HIGHSCORE = "HIGHSCORE";
    struct SharedState {
        lf::Event<int> scoreUpdated;
        lf::Event<int> highscoreUpdated;
        lf::Event<int> boosterProgressUpdated;
    };
    static SharedState& Shared() { return lf::SceneContext::Current().Get<SharedState>(); }

    int score_ = 0;
    int highScore_ = 0;
    bool hasNewHighScore_ = false;
};

}  // namespace Tarvo
