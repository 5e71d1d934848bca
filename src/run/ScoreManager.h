#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Tarvo {

// The score of the current run and the best score on this device. The first instance serves
// the whole process.
class ScoreManager : public lf::Behaviour {
  public:
    // Every scene with a run controller has one: reach it directly.
    static ScoreManager* Instance() { return instance_.get(); }

    static inline lf::Event<int> ScoreUpdated;
    static inline lf::Event<int> HighscoreUpdated;
    // Carries the whole score, right after ScoreUpdated.
    static inline lf::Event<int> BoosterProgressUpdated;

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
    static inline lf::Ref<ScoreManager> instance_;

    int score_ = 0;
    int highScore_ = 0;
    bool hasNewHighScore_ = false;
};

}  // namespace Tarvo
