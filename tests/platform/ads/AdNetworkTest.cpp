/*
 * Drives the simulated advert network through its public calls: load, show, close, and the events
 * that follow. The Network fixture runs a harness with the platform switched on and journals
 * events as words, so a test can compare their order with a list. Loads are answered and advert
 * events delivered while frames run, which is why nearly every check comes after a call to Frames
 * or Seconds. Settings such as latency, fill rate and viewer are changed before the load or show
 * they are meant to affect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/system/Application.h"
#include "support/Harness.h"
#include "support/Probe.h"

namespace {

using namespace lf;
using namespace lf::ads;

// Shared ground for the advert tests. Member order matters: network refers into harness and so
// must be declared after it.
struct Network : ::testing::Test {
    std::vector<std::string> journal;  // outlives the scene's probes
    lf::testing::Harness harness{1, 1.0 / 30.0, true};
    AdNetwork& network = harness.platform().ads();

    // Loads an advert and steps past the latency, with 0.1 s to spare. The callback writes to a
    // local variable, so the wait has to outlast the latency. The result is null if the load
    // failed.
    std::shared_ptr<RewardedAd> LoadRewarded() {
        std::shared_ptr<RewardedAd> loaded;
        RewardedAd::Load("unit", {}, [&](std::shared_ptr<RewardedAd> ad, const LoadAdError*) {
            loaded = std::move(ad);
        });
        harness.Seconds(network.settings().loadLatency + 0.1);
        return loaded;
    }

    // Notes every event of a full-screen advert in the journal.
    void Listen(FullScreenAd& ad) {
        // The handlers write to the fixture's journal through this, so they may run as long as the
        // fixture lives.
        ad.OnAdFullScreenContentOpened.Add([this] { journal.push_back("opened"); });
        ad.OnAdImpressionRecorded.Add([this] { journal.push_back("impression"); });
        ad.OnAdPaid.Add([this](AdValue) { journal.push_back("paid"); });
        ad.OnAdClicked.Add([this] { journal.push_back("clicked"); });
        ad.OnAdFullScreenContentClosed.Add([this] { journal.push_back("closed"); });
        ad.OnAdFullScreenContentFailed.Add([this](AdError) { journal.push_back("failed"); });
    }
};

// Even with no latency the answer waits for the next frame, so a caller can finish its own setup
// first. With a latency of 1 s, 0.9 s is too early and 0.9 + 0.2 = 1.1 s is enough.
TEST_F(Network, AnswersALoadOnTheMainThreadAfterTheLatencyNeverInTheCallingFrame) {
    network.settings().loadLatency = 0;
    bool answered = false;
    InterstitialAd::Load("unit", {}, [&](std::shared_ptr<InterstitialAd> ad, const LoadAdError* e) {
        answered = true;
        EXPECT_TRUE(ad);
        EXPECT_EQ(e, nullptr);
    });
    EXPECT_FALSE(answered);
    harness.Frames(1);
    EXPECT_TRUE(answered);

    network.settings().loadLatency = 1;
    answered = false;
    InterstitialAd::Load("unit", {}, [&](auto, const LoadAdError*) { answered = true; });
    harness.Seconds(0.9);
    EXPECT_FALSE(answered);
    harness.Seconds(0.2);
    EXPECT_TRUE(answered);
}

TEST_F(Network, FailsLoadsWithoutFillWithoutInternetOrWithoutAUnit) {
    struct Case {
        double fill;
        bool online;
        std::string unit;
        AdErrorCode code;
    };
    // Each case breaks one condition and leaves the other two good, so the code that comes back
    // can have only that cause.
    for (const Case& c : {Case{0, true, "unit", AdErrorCode::NoFill},
                          Case{1, false, "unit", AdErrorCode::NetworkError},
                          Case{1, true, "", AdErrorCode::InvalidRequest}}) {
        network.settings().fillRate = c.fill;
        Application::SetInternetReachability(c.online
                                                 ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                 : NetworkReachability::NotReachable);
        // Stays empty if no answer comes, so a load that is silently dropped fails the comparison
        // as well.
        std::optional<AdErrorCode> code;
        RewardedAd::Load(c.unit, {}, [&](std::shared_ptr<RewardedAd> ad, const LoadAdError* e) {
            EXPECT_FALSE(ad);
            if (e) code = e->GetCode();
        });
        harness.Seconds(1);
        EXPECT_EQ(code, c.code) << c.unit << " fill " << c.fill << " online " << c.online;
    }
}

// Each run issues 24 loads at a fill rate of one half and returns a string of 24 ones and zeros in
// the order of the answers. The same seed must repeat the string and another seed must change it.
TEST(NetworkSeed, TheSameSeedFillsTheSameRequests) {
    const auto fills = [](std::uint64_t seed) {
        lf::testing::Harness run(seed, 1.0 / 30.0, true);
        run.platform().ads().settings().fillRate = 0.5;
        std::string got;
        for (int i = 0; i < 24; ++i) {
            InterstitialAd::Load("unit", {},
                                 [&](auto ad, const LoadAdError*) { got += ad ? '1' : '0'; });
        }
        run.Seconds(1);
        return got;
    };
    EXPECT_EQ(fills(5), fills(5));
    EXPECT_NE(fills(5), fills(6));
}

TEST_F(Network, AWatchedRewardedAdvertPausesTheGameRewardsAtTheEndThenCloses) {
    // A Person viewer leaves the closing to the test, unlike the simulated viewers, which close by
    // themselves.
    network.settings().viewer = AdViewer::Person;
    std::shared_ptr<RewardedAd> ad = LoadRewarded();
    ASSERT_TRUE(ad && ad->CanShowAd());
    Listen(*ad);
    // The probe writes lines beginning with "game." as the scene runs, so an empty journal later
    // proves that the scene stood still.
    GameObject::Create("Probe").AddComponent<lf::testing::Probe>(journal, "game");
    harness.Frames(1);
    // Drops what the probe wrote before the advert opened.
    journal.clear();

    ad->Show([this](Reward reward) { journal.push_back("reward " + reward.Type); });
    EXPECT_FALSE(ad->CanShowAd()) << "an advert shows once";
    EXPECT_TRUE(network.IsOpen());
    const double gameTime = Time::time();
    // The harness steps 30 frames a second, so this ends five frames past the advert's full
    // length.
    harness.Frames(static_cast<std::uint64_t>(AdNetwork::kAdvertSeconds * 30) + 5);
    EXPECT_EQ(Time::time(), gameTime) << "no game time passes under the advert";
    EXPECT_TRUE(journal.empty()) << "neither the game nor the advert's events run meanwhile";
    network.OnBack();  // Escape, or a phone's back button
    EXPECT_FALSE(network.IsOpen());
    harness.Frames(1);
    // The game runs again in this frame, so the probe's lines are taken out to leave the advert's
    // own.
    std::erase_if(journal, [](const std::string& line) { return line.starts_with("game."); });
    EXPECT_EQ(journal,
              (std::vector<std::string>{"opened", "impression", "paid", "reward Reward", "closed"}))
        << "held until the game runs again, in their order";
}

TEST_F(Network, ClosedEarlyARewardedAdvertRewardsNothing) {
    network.settings().viewer = AdViewer::Person;
    std::shared_ptr<RewardedAd> ad = LoadRewarded();
    Listen(*ad);
    ad->Show([this](Reward) { journal.push_back("reward"); });
    // One second of frames; the reward is missing from the journal because the advert is closed
    // before its end.
    harness.Frames(30);
    ASSERT_TRUE(network.closeButtonShown()) << "a rewarded advert may be closed at once";
    network.Close();
    harness.Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"opened", "impression", "paid", "closed"}));
}

// The close button becomes usable between 30 frames, 1 s, and 70 frames, about 2.3 s. Until then a
// tap at its place leaves the advert open.
TEST_F(Network, AnInterstitialOffersItsCloseButtonOnlyAfterAWhile) {
    network.settings().viewer = AdViewer::Person;
    std::shared_ptr<InterstitialAd> ad;
    InterstitialAd::Load("unit", {}, [&](auto loaded, const LoadAdError*) { ad = loaded; });
    harness.Seconds(1);
    Listen(*ad);
    ad->Show();
    Screen::SetSize(540, 960);
    // 30 pixels in from the corner at (540, 960); the screen size must be set to match.
    const Vec2 closeButton{540 - 30, 960 - 30};
    harness.Frames(30);
    network.OnPointer(PointerPhase::Ended, closeButton);
    EXPECT_TRUE(network.IsOpen()) << "no close button after 1 s";
    harness.Frames(40);
    network.OnPointer(PointerPhase::Ended, {270, 480});
    EXPECT_TRUE(network.IsOpen()) << "a tap on the advert is a click";
    network.OnPointer(PointerPhase::Ended, closeButton);
    EXPECT_FALSE(network.IsOpen());
    harness.Frames(1);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"opened", "impression", "paid", "clicked", "closed"}));
}

// Nobody taps or presses back here: both kinds of viewer must be finished within half a second,
// and only the one that watches to the end earns the reward.
TEST_F(Network, TheSimulatedViewersWatchOrCloseByThemselves) {
    for (const AdViewer viewer : {AdViewer::WatchToEnd, AdViewer::CloseEarly}) {
        network.settings().viewer = viewer;
        std::shared_ptr<RewardedAd> ad = LoadRewarded();
        bool rewarded = false;
        ad->Show([&](Reward) { rewarded = true; });
        harness.Seconds(0.5);
        EXPECT_FALSE(network.IsOpen());
        EXPECT_EQ(rewarded, viewer == AdViewer::WatchToEnd);
    }
}

TEST_F(Network, AFailedShowOpensNothingAndSaysSo) {
    // Affects showing and not loading, so LoadRewarded still returns an advert.
    network.settings().showFailRate = 1;
    std::shared_ptr<RewardedAd> ad = LoadRewarded();
    Listen(*ad);
    ad->Show([this](Reward) { journal.push_back("reward"); });
    EXPECT_FALSE(network.IsOpen());
    harness.Frames(1);
    EXPECT_EQ(journal, std::vector<std::string>{"failed"});
}

// Destroys the advert while it is open, then closes the network's view of it. Events not yet
// delivered must be dropped, and letting go of the last reference must do no harm in the frames
// that follow.
TEST_F(Network, ADestroyedAdvertHearsNothingMore) {
    network.settings().viewer = AdViewer::Person;
    std::shared_ptr<RewardedAd> ad = LoadRewarded();
    Listen(*ad);
    ad->Show(nullptr);
    ad->Destroy();
    harness.Frames(2);
    network.Close();
    ad.reset();  // the network holds it only weakly
    harness.Frames(2);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Network, ALoadedBannerShowsAtItsPositionUntilHiddenOrDestroyed) {
    Screen::SetSize(540, 960);
    std::shared_ptr<BannerView> banner =
        BannerView::Create("unit", AdSize::Banner(), AdPosition::Center);
    int loaded = 0;
    banner->OnBannerAdLoaded.Add([&] { ++loaded; });
    EXPECT_TRUE(network.VisibleBanners().empty());
    banner->LoadAd({});
    harness.Seconds(1);
    EXPECT_EQ(loaded, 1);
    ASSERT_EQ(network.VisibleBanners().size(), 1u);
    Vec2 min, size;
    // The screen is 540 wide and 320 becomes 480, a density of 1.5, so 50 becomes 75. Centred, the
    // rectangle starts at (30, 442.5).
    AdNetwork::BannerRect(*banner, 540, 960, min, size);
    EXPECT_EQ(min + size * 0.5f, Vec2(270, 480)) << "the centre position is the screen's centre";
    EXPECT_EQ(size, Vec2(480, 75)) << "320 x 50 at the density of a 540 wide screen";
    std::vector<OverlayShape> shapes;
    network.Layout(shapes, 540, 960);
    EXPECT_FALSE(shapes.empty()) << "drawn while no full-screen advert is open";
    banner->Hide();
    EXPECT_TRUE(network.VisibleBanners().empty());
    // Shown again first, so that the empty list at the end is the work of Destroy and not of the
    // earlier Hide.
    banner->Show();
    banner->Destroy();
    EXPECT_TRUE(network.VisibleBanners().empty());
}

TEST_F(Network, TheMainThreadQueueRunsAtTheNextFrame) {
    bool ran = false;
    AdsMainThread::Post([&] { ran = true; });
    EXPECT_FALSE(ran);
    harness.Frames(1);
    EXPECT_TRUE(ran);
}

// This harness is built without the platform, so the calls must throw std::runtime_error at once;
// the null callbacks are never reached.
TEST(NoNetwork, TheSdkThrowsWhenNoNetworkRuns) {
    lf::testing::Harness engineOnly;
    EXPECT_THROW(MobileAds::Initialize(nullptr), std::runtime_error);
    EXPECT_THROW(InterstitialAd::Load("unit", {}, nullptr), std::runtime_error);
}

}  // namespace
