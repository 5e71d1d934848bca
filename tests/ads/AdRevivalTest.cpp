/*
 * Plays the real scene to a game over against an advert network whose viewer the tests choose, and
 * checks when a rewarded advert brings the run back. The reward has to arrive for the same scene
 * that asked for it: an early close, an advert still loading or a reload in between leaves nobody
 * revived. The RunOver fixture shares one scene, its network and its ad manager, and PlayThenLose
 * brings them to the game-over screen. Tests that need another viewer set it before an advert
 * opens. Two tests build scenes of their own, one without internet and one for the interstitial
 * after a crash.
 */
#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "content/Scene.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/system/Application.h"
#include "player/CrashScene.h"
#include "player/PlayerController.h"
#include "run/RunFixture.h"
#include "ui/UIManager.h"

namespace {

using lf::ads::AdNetwork;
using lf::ads::AdViewer;
using Kind = lf::ads::AdNetworkRequest::Kind;

// The bool of each comparison adds 0 or 1. The network keeps its past requests, so a test takes
// this count before an action and looks at the difference afterwards.
int Requests(const AdNetwork& network, Kind kind) {
    int count = 0;
    for (const auto& request : network.requests()) count += request.kind == kind;
    return count;
}

// The real scene, a run under way long enough for every format to have loaded, then over.
struct RunOver : ::testing::Test {
    runtest::RealScene scene;
    // Members are initialised in the order they are declared, so the scene has to stand above this
    // line: the reference is bound to a part of its platform.
    AdNetwork& network = scene.harness.platform().ads();
    AdManager& ads = *AdManager::Instance();

    // The call takes the given time plus 1.5 s. With 0.5 in place of the default the adverts have
    // had 2 s since the run started, and the rewarded one is still not ready.
    void PlayThenLose(double seconds = 6) {
        scene.manager().StartGame();
        scene.harness.Seconds(seconds);
        scene.manager().GameOver();
        scene.harness.Seconds(1.5);  // the game-over screen is up
    }
    bool ReviveShown() { return UIManager::instance()->revive->activeSelf(); }
    int Score() { return Tarvo::ScoreManager::Instance()->Score(); }
};

TEST_F(RunOver, AWatchedRewardedAdvertRevivesWithTheScoreKept) {
    PlayThenLose();
    ASSERT_TRUE(ReviveShown()) << "a rewarded advert is ready";
    const int score = Score();
    scene.manager().RevivePlayer();
    ASSERT_TRUE(network.IsOpen());
    EXPECT_EQ(scene.manager().GameState(), GameState::GameOver) << "not before the reward";
    // With the viewer left as it is by default the reward comes within this tenth of a second. A
    // longer wait would let the revived run score again and break the equal scores below.
    scene.harness.Seconds(0.1);
    EXPECT_EQ(scene.manager().GameState(), GameState::Playing);
    EXPECT_EQ(Score(), score);
    EXPECT_FALSE(ReviveShown());
    EXPECT_TRUE(
        scene.harness.log().Contains("Rewarded ad rewarded the user. Type: Reward, amount: 1."));
}

TEST_F(RunOver, ARewardedAdvertClosedEarlyRevivesNobodyAndLoadsTheNextAtOnce) {
    network.settings().viewer = AdViewer::CloseEarly;
    PlayThenLose();
    // Taken after the game over, so that the difference below is the one load set off by the close
    // and not those of the run before it.
    const int loads = Requests(network, Kind::Rewarded);
    scene.manager().RevivePlayer();
    ASSERT_TRUE(network.IsOpen());
    scene.harness.Frames(2);  // the viewer closes it; the close arrives in the next game frame
    EXPECT_FALSE(network.IsOpen());
    EXPECT_EQ(Requests(network, Kind::Rewarded), loads + 1);
    // Time for a late reward to show itself; the state is checked only after it.
    scene.harness.Seconds(2);
    EXPECT_EQ(scene.manager().GameState(), GameState::GameOver);
}

TEST_F(RunOver, ARevivalAskedForWhileTheAdvertLoadsDoesNothing) {
    PlayThenLose(0.5);
    EXPECT_FALSE(ads.IsRewardedAdReady());
    EXPECT_FALSE(ReviveShown());
    scene.manager().RevivePlayer();
    EXPECT_FALSE(network.IsOpen());
    // A request that had been put off until the load finished would revive the player during this
    // second or leave an advert open.
    scene.harness.Seconds(1);
    EXPECT_EQ(scene.manager().GameState(), GameState::GameOver);
}

TEST_F(RunOver, WhileAnAdvertIsOpenTheGameIsPaused) {
    // With this viewer the advert stays open through the 300 frames below, until the test itself
    // closes it.
    network.settings().viewer = AdViewer::Person;
    scene.manager().StartGame();
    scene.harness.Seconds(6);
    lf::Transform& player = scene.manager().playerController->transform();
    const int score = Score();
    const lf::Vec3 at = player.position();
    // Score and place could stand still for other reasons, while an unchanged count shows that no
    // fixed step ran.
    const std::uint64_t steps = lf::Time::fixedStepCount();
    // Shown in the middle of a run and without a callback, so the pause is tested apart from any
    // revival.
    ads.ShowAdmobRewardedVideo(nullptr);
    ASSERT_TRUE(network.IsOpen());
    scene.harness.Frames(300);
    EXPECT_EQ(Score(), score);
    EXPECT_EQ(player.position(), at);
    EXPECT_EQ(lf::Time::fixedStepCount(), steps);
    network.Close();
    scene.harness.Seconds(1);
    EXPECT_GT(Score(), score) << "the close resumes the run";
    EXPECT_GT(player.position().z, at.z);
}

TEST_F(RunOver, ARewardAfterTheSceneWasReloadedRevivesNobody) {
    network.settings().viewer = AdViewer::Person;
    PlayThenLose();
    // Kept for its address alone: after the reload it is compared with the new instance and never
    // read through.
    GameManager* before = &scene.manager();
    scene.manager().RevivePlayer();
    // The advert's length counted at 30 frames a second, plus 5 frames to be past it, so that the
    // reward is due by the time the advert is closed.
    scene.harness.Frames(static_cast<std::uint64_t>(AdNetwork::kAdvertSeconds * 30) + 5);
    // A restart lands in the same frame as the reward.
    lf::Scenes::LoadScene(content::kMainScene);
    network.Close();
    scene.harness.Frames(1);
    // Were the old manager still in place, the state checked next would say nothing about a reward
    // that crosses a reload.
    ASSERT_NE(GameManager::Instance(), before);
    EXPECT_EQ(GameManager::Instance()->GameState(), GameState::Prepare);
    // Shows that the reward did arrive, so the new run stayed in Prepare in spite of it and not
    // for want of it.
    EXPECT_TRUE(
        scene.harness.log().Contains("Rewarded ad rewarded the user. Type: Reward, amount: 1."));
}

TEST(OfflineRun, StartsWithNoSdkCallNoBannerAndNoReviveButton) {
    // Comes before the scene is built, because the count of SDK calls at the end covers the start
    // of the scene as well.
    lf::Application::SetInternetReachability(lf::NetworkReachability::NotReachable);
    {
        runtest::RealScene scene;
        scene.manager().StartGame();
        scene.harness.Seconds(6);
        scene.manager().GameOver();
        scene.harness.Seconds(1.5);
        EXPECT_FALSE(UIManager::instance()->revive->activeSelf());
        // Called directly although its button is hidden, so that the refusal is tested in the
        // manager and not just in the interface.
        scene.manager().RevivePlayer();
        scene.harness.Seconds(1);
        EXPECT_EQ(scene.manager().GameState(), GameState::GameOver);
        EXPECT_EQ(scene.harness.platform().ads().sdkCalls(), 0);
        EXPECT_TRUE(scene.harness.platform().ads().VisibleBanners().empty());
    }
}

TEST(CrashAdvert, TheInterstitialFollowsAFatalCrashByAboutTwoSeconds) {
    crashtest::CrashScene scene;
    AdManager& ads = lf::GameObject::Create("AdManager").AddComponent<AdManager>();
    ads.adIdsAndroid.interstitialMainId = "interstitial";
    AdNetwork& network = scene.harness.platform().ads();
    network.settings().viewer = AdViewer::Person;
    scene.PlayPastTheRamp();
    ASSERT_TRUE(ads.interstitialMain && ads.interstitialMain->CanShowAd());
    // Half a unit up and 30 units further along z, the direction in which the player drives, so
    // the crash comes soon after.
    scene.Car(scene.player->transform().position() + lf::Vec3(0, 0.5f, 30));
    while (scene.state() != GameState::GameOver) scene.harness.Frames(1);
    const double crashed = lf::Time::time();
    while (!network.IsOpen() && lf::Time::time() < crashed + 5) scene.harness.Frames(1);
    // The wait above gives up 5 s after the crash, so an advert that never opens fails here and
    // does not hang the test.
    EXPECT_TRUE(network.IsOpen());
    // Accepts 1.85 to 2.15 s, as both times are read between whole frames.
    EXPECT_NEAR(lf::Time::time() - crashed, 2, 0.15);
    EXPECT_EQ(network.showingFormat(), lf::ads::FullScreenFormat::Interstitial);
}

}  // namespace
