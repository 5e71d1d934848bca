/*
 * Checks the score, the stored best, the order of announcements and the single lasting instance of
 * ScoreManager. Each test starts from a stored best of 10 and a freshly loaded scene.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/prefs/Preferences.h"
#include "run/ScoreManager.h"
#include "support/Harness.h"
#include "support/Listening.h"

namespace {

using Tarvo::ScoreManager;

struct Fixture {
    Fixture() {
        // The harness member already exists here. The best has to be stored before the scene
        // creates the ScoreManager, which is expected to report 10 from the start.
        lf::Preferences::SetInt("HIGHSCORE", 10);
        harness.LoadScene("Score",
                          [] { lf::GameObject::Create("Score").AddComponent<ScoreManager>(); });
    }
    ScoreManager& score() { return *ScoreManager::Instance(); }
    lf::testing::Harness harness;
};

TEST(ScoreManager, BeatingTheStoredBestSetsTheFlagAndStoresEachNewBest) {
    Fixture fixture;
    ScoreManager& score = fixture.score();
    EXPECT_EQ(score.HighScore(), 10);
    score.AddScore(10);
    EXPECT_FALSE(score.HasNewHighScore()) << "equal is not above";
    EXPECT_EQ(score.HighScore(), 10);
    score.AddScore(1);
    EXPECT_TRUE(score.HasNewHighScore());
    EXPECT_EQ(lf::Preferences::GetInt("HIGHSCORE"), 11);
    // The best is now 11 and follows the score to 12; the flag stays set for the rest of the run,
    // until Reset clears it with the score but keeps the best.
    score.AddScore(1);
    EXPECT_TRUE(score.HasNewHighScore());
    EXPECT_EQ(lf::Preferences::GetInt("HIGHSCORE"), 12);
    score.Reset();
    EXPECT_EQ(score.Score(), 0);
    EXPECT_EQ(score.HighScore(), 12);
    EXPECT_FALSE(score.HasNewHighScore());
}

TEST(ScoreManager, TheScoreStopsAtTheLargestIntInsteadOfWrappingRound) {
    Fixture fixture;
    ScoreManager& score = fixture.score();
    score.AddScore(INT_MAX - 1);
    // Lands exactly on INT_MAX, which is still a valid score and gives no warning; only the next
    // point would overflow.
    score.AddScore(1);
    EXPECT_TRUE(fixture.harness.log().Texts(lf::LogLevel::Warning).empty());
    score.AddScore(1);
    EXPECT_EQ(score.Score(), INT_MAX);
    EXPECT_EQ(score.HighScore(), INT_MAX);
    EXPECT_EQ(lf::Preferences::GetInt("HIGHSCORE"), INT_MAX);
    EXPECT_FALSE(score.HasNewHighScore()) << "no longer above the best";
    EXPECT_EQ(fixture.harness.log().Texts(lf::LogLevel::Warning).size(), 1u);
}

TEST(ScoreManager, AnnouncesScoreThenBoosterThenTheNewBest) {
    // Declared first so that it outlives the listeners that write to it.
    std::vector<std::string> heard;
    Fixture fixture;
    const lf::testing::Listening score(ScoreManager::ScoreUpdated(), [&](int s) {
        heard.push_back("score " + std::to_string(s));
    });
    const lf::testing::Listening booster(ScoreManager::BoosterProgressUpdated(), [&](int s) {
        heard.push_back("booster " + std::to_string(s));
    });
    const lf::testing::Listening best(ScoreManager::HighscoreUpdated(),
                                      [&](int s) { heard.push_back("best " + std::to_string(s)); });
    fixture.score().AddScore(11);
    // 5 is below the best of 11, so this must announce nothing.
    fixture.score().UpdateHighScore(5);
    EXPECT_EQ(heard, (std::vector<std::string>{"score 11", "booster 11", "best 11"}));
}

TEST(ScoreManager, TheFirstServiceSurvivesReloadsAndNewcomersLeave) {
    Fixture fixture;
    ScoreManager* first = &fixture.score();
    first->AddScore(3);
    // Loading again creates a second ScoreManager, yet the first must remain the instance and keep
    // its 3 points.
    fixture.harness.LoadScene("Score",
                              [] { lf::GameObject::Create("Score").AddComponent<ScoreManager>(); });
    EXPECT_EQ(ScoreManager::Instance(), first);
    EXPECT_EQ(first->Score(), 3);
}

}  // namespace
