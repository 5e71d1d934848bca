/*
 * Runs the advert controller against a simulated ad network and checks which units it asks for, in
 * what order and when. Start loads a scene with one configured AdManager; stepping the harness
 * then drives initialisation, the load sequence and the retries, and the network keeps a list of
 * requests for the tests to read. Preferences, reachability and any fill rate must be set before
 * Start, while show results matter only once something is shown. Rewards pass through the
 * manager's complete and skip flags, which the next frame consumes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Application.h"
#include "support/Harness.h"

namespace {

using lf::ads::AdNetwork;
using lf::ads::AdNetworkRequest;
using Kind = lf::ads::AdNetworkRequest::Kind;

// One frame, also used as the unit of tolerance, since requests can only go out on a frame.
constexpr double kFrame = 1.0 / 30.0;

// Puts the set's name in front of each id, so a logged request such as "test-banner" tells which
// set it was taken from.
Ad_Ids Units(const std::string& set, bool large) {
    Ad_Ids ids;
    ids.admobBannerId = set + "-banner";
    ids.smallBannerPosition = Ad_Ids::BannerPosition::Bottom;
    ids.isLargeBannerRequired = large;
    ids.admobLargeBannerId = set + "-large";
    ids.largelBannerPosition = Ad_Ids::BannerPosition::Canter;
    ids.interstitialMainId = set + "-interstitial";
    ids.interstitialRewardedId = set + "-rewarded-interstitial";
    ids.admobRewardedVideoId = set + "-rewarded";
    return ids;
}

struct Adverts : ::testing::Test {
    lf::testing::Harness harness{1, kFrame, true};
    // Refers into the harness and so must be declared after it: members are initialised in order
    // of declaration.
    AdNetwork& network = harness.platform().ads();

    // A scene with the advert controller alone, started.
    AdManager& Start(std::function<void(AdManager&)> configure = nullptr) {
        // The builder keeps its own copy of configure and does not depend on this call's
        // parameter.
        harness.LoadScene("Adverts", [configure] {
            AdManager& ads = lf::GameObject::Create("AdManager").AddComponent<AdManager>();
            // The two sets differ in the large banner flag as well as in their names, so a mix-up
            // shows in the number of requests.
            ads.adIdsAndroid = Units("android", true);
            ads.adIdsTest = Units("test", false);
            ads.showDebugs = true;
            // Runs last, so a test can override any of the values above. The default is an empty
            // function, and calling that would throw.
            if (configure) configure(ads);
        });
        return *AdManager::Instance();
    }

    // The kinds in the order the requests were made, which lets a test compare the whole sequence
    // at once.
    std::vector<Kind> Kinds() const {
        std::vector<Kind> kinds;
        for (const AdNetworkRequest& request : network.requests()) kinds.push_back(request.kind);
        return kinds;
    }
    // Request times of one kind, oldest first; entry 1 is the second request of that kind, and the
    // list is empty when there was none.
    std::vector<double> Times(Kind kind) const {
        std::vector<double> times;
        for (const AdNetworkRequest& request : network.requests()) {
            if (request.kind == kind) times.push_back(request.realTime);
        }
        return times;
    }
    // Compares the whole unit id and adds 1 for a match. It counts requests made, including those
    // that failed to load.
    int Count(const std::string& unit) const {
        int count = 0;
        for (const AdNetworkRequest& request : network.requests())
            count += request.adUnitId == unit;
        return count;
    }
};

// With the large banner required, and without it.
struct LoadSequence : Adverts, ::testing::WithParamInterface<bool> {};

TEST_P(LoadSequence, LoadsEveryFormatOneSecondApartTheLargeBannerOnlyWhenRequired) {
    const bool large = GetParam();
    Start([large](AdManager& ads) { ads.adIdsAndroid.isLargeBannerRequired = large; });
    // The last request comes 4 s after the first, which leaves time for the initialisation before
    // it.
    harness.Seconds(6);
    const std::vector<Kind> expected =
        large ? std::vector<Kind>{Kind::Banner, Kind::Interstitial, Kind::Banner, Kind::Rewarded,
                                  Kind::RewardedInterstitial}
              : std::vector<Kind>{Kind::Banner, Kind::Interstitial, Kind::Rewarded,
                                  Kind::RewardedInterstitial};
    EXPECT_EQ(Kinds(), expected);
    // Times are taken from the first banner, as the initialisation before it has a delay of its
    // own. The slots are then 0, 1, 2, 3 and 4 s, with slot 2 left empty when there is no large
    // banner.
    const double banner = Times(Kind::Banner)[0];
    EXPECT_NEAR(Times(Kind::Interstitial)[0] - banner, 1, 2 * kFrame);
    if (large) {
        EXPECT_NEAR(Times(Kind::Banner)[1] - banner, 2, 2 * kFrame);
    }
    EXPECT_NEAR(Times(Kind::Rewarded)[0] - banner, 3, 2 * kFrame)
        << "a skipped large banner still waits its second";
    EXPECT_NEAR(Times(Kind::RewardedInterstitial)[0] - banner, 4, 2 * kFrame);
    EXPECT_EQ(network.requests().back().request.Keywords,
              std::set<std::string>{"partner-admob-sample"});
    EXPECT_EQ(network.initializeCalls(), 1);
    EXPECT_EQ(network.requestConfiguration().TestDeviceIds.size(), 2u);
    EXPECT_TRUE(AdManager::IsAdmobInitialized());
    EXPECT_TRUE(harness.log().Contains(" < ADS Initializing START >"));
}

INSTANTIATE_TEST_SUITE_P(LargeBanner, LoadSequence, ::testing::Bool());

TEST_F(Adverts, WithAdvertsRemovedOnlyTheRewardedFormatsLoadTwiceEach) {
    // Has to be stored before Start, so that it is already there when the manager reads it.
    lf::Preferences::SetInt("DoNotShowAds", 1);
    Start();
    harness.Seconds(8);
    // The first pair goes out at the start without waiting for the initialisation; the second is
    // the normal sequence with the removed formats left out.
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Rewarded, Kind::RewardedInterstitial,
                                          Kind::Rewarded, Kind::RewardedInterstitial}));
    const double started = Times(Kind::Rewarded)[0];
    EXPECT_NEAR(Times(Kind::RewardedInterstitial)[0], started, 1e-9) << "at once";
    // The initialisation answers after the latency and queues the sequence for the next frame.
    const double initialised = started + network.settings().loadLatency;
    // Here the skipped formats leave no gap: the rewarded ad comes 1 s after the answer and the
    // rewarded interstitial 1 s later, unlike the skipped large banner, which keeps its second.
    EXPECT_NEAR(Times(Kind::Rewarded)[1] - initialised, 1, 3 * kFrame);
    EXPECT_NEAR(Times(Kind::RewardedInterstitial)[1] - initialised, 2, 3 * kFrame);
    EXPECT_TRUE(harness.log().Contains(" --AD SHOW Prefs-- 1"));
}

TEST_F(Adverts, TheOtherSwitchStopsOnlyTheBanners) {
    // Zero is the value that switches off here, whereas DoNotShowAds does so with 1.
    lf::Preferences::SetInt("OnlyPartnerADs", 0);
    Start();
    harness.Seconds(6);
    EXPECT_EQ(Kinds(),
              (std::vector<Kind>{Kind::Interstitial, Kind::Rewarded, Kind::RewardedInterstitial}));
}

TEST_F(Adverts, TestAdsTakeEveryUnitFromTheTestSet) {
    Start([](AdManager& ads) {
        ads.testAds = true;
        // The flags are the reverse of those in Start. Reading the android flag by mistake would
        // give four requests instead of five.
        ads.adIdsTest.isLargeBannerRequired = true;
        ads.adIdsAndroid.isLargeBannerRequired = false;
    });
    harness.Seconds(6);
    ASSERT_EQ(network.requests().size(), 5u) << "the flag too comes from the test set";
    for (const AdNetworkRequest& request : network.requests()) {
        EXPECT_TRUE(request.adUnitId.starts_with("test-")) << request.adUnitId;
    }
}

TEST(BannerPositions, MapByNameCanterToTheCentreAndAnythingElseToTheTop) {
    using P = Ad_Ids::BannerPosition;
    using A = lf::ads::AdPosition;
    // The pairs are matched by name, so a conversion that merely cast the number would fail
    // wherever the two enums are ordered differently. The last row is a value without a name and
    // must fall back to the top.
    const std::vector<std::pair<P, A>> table{{P::Top, A::Top},
                                             {P::TopLeft, A::TopLeft},
                                             {P::TopRight, A::TopRight},
                                             {P::Canter, A::Center},
                                             {P::Bottom, A::Bottom},
                                             {P::BottomLeft, A::BottomLeft},
                                             {P::BottomRight, A::BottomRight},
                                             {static_cast<P>(9), A::Top}};
    for (const auto& [position, expected] : table) {
        EXPECT_EQ(ToAdPosition(position), expected) << static_cast<int>(position);
    }
}

TEST_F(Adverts, TheSmallBannerShowsOnceLoadedTheLargeOneStaysHidden) {
    AdManager& ads = Start([](AdManager& manager) {
        manager.adIdsAndroid.smallBannerPosition = Ad_Ids::BannerPosition::Canter;
    });
    // Long enough for the large banner, asked for 2 s after the small one, to have loaded too.
    harness.Seconds(4);
    ASSERT_TRUE(ads.bannerView1 && ads.largebannerView);
    EXPECT_EQ(ads.bannerView1->position(), lf::ads::AdPosition::Center);
    EXPECT_EQ(network.VisibleBanners(),
              std::vector<const lf::ads::BannerView*>{ads.bannerView1.get()});
    // Loaded but not among the visible banners: it appears only after ShowLargeBanner, which
    // leaves the small one up.
    EXPECT_TRUE(ads.largebannerView->loaded());
    ads.ShowLargeBanner();
    EXPECT_EQ(network.VisibleBanners().size(), 2u);
}

TEST_F(Adverts, AFailedBannerIsAskedForAgainEveryTenSecondsWithoutEnd) {
    // No request is filled, so each load fails; this must be set before the first banner goes out.
    network.settings().fillRate = 0;
    Start();
    harness.Seconds(1.5);
    ASSERT_EQ(Count("android-banner"), 1);
    // The wait of 10 s runs from the failure, which arrives one latency after the request, not
    // from the request itself.
    const double failedAt = Times(Kind::Banner)[0] + network.settings().loadLatency;
    // Steps from the current time to 0.1 s before the retry is due; the 0.2 s further down then
    // cross that moment.
    harness.Seconds(failedAt + 10 - lf::Time::realTimeSinceStart() - 0.1);
    EXPECT_EQ(Count("android-banner"), 1) << "not before 10 s";
    harness.Seconds(0.2);
    EXPECT_EQ(Count("android-banner"), 2);
    // One round is the 10 s wait plus the latency of the failing load. Three rounds on top of the
    // 2 requests so far make 5.
    harness.Seconds(3 * (10 + network.settings().loadLatency));
    EXPECT_EQ(Count("android-banner"), 5);
    EXPECT_TRUE(harness.log().Contains(
        lf::LogLevel::Error,
        "Banner view failed to load an ad with error : Code: 3, Message: No fill."));
    EXPECT_EQ(Count("android-interstitial"), 1) << "a failed load of another format is not retried";
}

TEST_F(Adverts, AFailedShowReloadsAfterFifteenSeconds) {
    // Loading still works; only showing fails, so both ads are there when the test tries to show
    // them.
    network.settings().showFailRate = 1;
    AdManager& ads = Start();
    harness.Seconds(6);
    ASSERT_TRUE(ads.interstitialMain && ads.rewardBasedVideo);
    ads.Show_Admob_Interstitial();
    bool revived = false;
    ads.ShowAdmobRewardedVideo([&] { revived = true; });
    EXPECT_FALSE(network.IsOpen());
    // 14.9 s stay just under the 15 s wait and the next 0.2 s pass it, so the counts have to go
    // from 1 to 2 between the two checks.
    harness.Seconds(14.9);
    EXPECT_EQ(Count("android-interstitial"), 1);
    EXPECT_EQ(Count("android-rewarded"), 1);
    EXPECT_FALSE(ads.skip) << "cleared by the next frame's hand-off";
    harness.Seconds(0.2);
    EXPECT_EQ(Count("android-interstitial"), 2);
    EXPECT_EQ(Count("android-rewarded"), 2);
    // A show that failed earns nothing, so the callback must not have run even after the reload.
    EXPECT_FALSE(revived);
}

TEST_F(Adverts, TheHandOffRunsTheRewardOnceAndClearsBothFlags) {
    struct Case {
        bool complete;
        bool skip;
        int calls;
        bool rewardKept;
    };
    AdManager& ads = Start();
    // Completion wins when both flags are set: the reward runs once and is dropped. Without it the
    // reward is kept, even after a skip.
    for (const Case& c : {Case{true, false, 1, false}, Case{true, true, 1, false},
                          Case{false, true, 0, true}, Case{false, false, 0, true}}) {
        int calls = 0;
        // Set afresh for each case, since a completed case has emptied it.
        ads.userReward = [&calls] { ++calls; };
        ads.complete = c.complete;
        ads.skip = c.skip;
        // A single frame does the whole hand-off: it runs the reward if due and resets both flags.
        harness.Frames(1);
        EXPECT_EQ(calls, c.calls) << c.complete << c.skip;
        EXPECT_EQ(static_cast<bool>(ads.userReward), c.rewardKept) << c.complete << c.skip;
        EXPECT_FALSE(ads.complete);
        EXPECT_FALSE(ads.skip);
    }
}

TEST_F(Adverts, ADeferredRewardRunsOnTheCloseWhetherOrNotItWasEarned) {
    // The viewer closes the ad before the reward is earned, so the single call counted below can
    // come only from the close.
    network.settings().viewer = lf::ads::AdViewer::CloseEarly;
    AdManager& ads = Start();
    harness.Seconds(6);
    int calls = 0;
    ads.ShowPartnerAdmobRewarded([&calls] { ++calls; });
    ASSERT_TRUE(network.IsOpen());
    harness.Seconds(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ads.userReward);
}

TEST_F(Adverts, OfflineAtStartTheSdkIsNeverCalledEvenOnceOnline) {
    lf::Application::SetInternetReachability(lf::NetworkReachability::NotReachable);
    AdManager& ads = Start();
    harness.Seconds(3);
    lf::Application::SetInternetReachability(lf::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Long enough for a full load sequence, had the return of the connection started one.
    harness.Seconds(10);
    bool revived = false;
    ads.ShowAdmobRewardedVideo([&] { revived = true; });
    // The show request above must also stop before it reaches the SDK, hence zero calls in total.
    EXPECT_EQ(network.sdkCalls(), 0);
    EXPECT_FALSE(revived);
    EXPECT_FALSE(AdManager::IsAdmobInitialized());
}

TEST_F(Adverts, WithoutDebugsItWritesOnlyTheLinesItAlwaysWrites) {
    Start([](AdManager& ads) { ads.showDebugs = false; });
    harness.Seconds(6);
    for (const lf::LogLine& line : harness.log().Lines()) {
        EXPECT_TRUE(line.text.starts_with("Rewarded interstitial ad loaded with response : "))
            << line.text;
    }
    // The loop above would also pass on an empty log, so the count makes sure that the one line
    // was written.
    EXPECT_EQ(harness.log().Lines().size(), 1u);
}

TEST(AdvertFailures, ASwallowedSdkFailureIsNamedAmongTheDiagnosticLinesOnly) {
    struct Case {
        // A pointer to a member function, so one loop can run all three request methods on a
        // manager.
        void (AdManager::*call)();
        const char* line;
    };
    const std::string cause = ": The advertising SDK is not running >";
    const Case cases[] = {{&AdManager::RequestSmallBanner, " < Small banner request failed"},
                          {&AdManager::RequestLargeBanner, " < Large banner request failed"},
                          {&AdManager::LoadInterstitialMain, " < Interstitial load failed"}};
    for (const Case& c : cases) {
        for (const bool debugs : {true, false}) {
            // The engine alone: every call into the advertising SDK throws.
            lf::testing::Harness harness;
            // No frame is stepped, so the line can come only from the call below. An exception
            // that escaped from that call would fail the test.
            AdManager& ads = lf::GameObject::Create("Ads").AddComponent<AdManager>();
            ads.showDebugs = debugs;
            (ads.*c.call)();
            // The failure is logged once with its cause when debugging is on, and leaves no trace
            // when it is off.
            EXPECT_EQ(harness.log().Count(c.line + cause), debugs ? 1u : 0u) << c.line;
            if (!debugs) {
                EXPECT_TRUE(harness.log().Lines().empty()) << "and only there";
            }
        }
    }
}

}  // namespace
