/*
 * Checks the daily reward from the stored due time to the coins in the wallet. The due time is
 * kept as text in the preferences, in a binary form that marks local, UTC and unspecified times,
 * and the tests set the clock and time zone themselves. Collecting records the amount as pending,
 * plays the panel's animation, then pays the wallet and removes the pending entry. The later tests
 * cut that path short, by hiding the panel, by a store left over from an earlier run and by
 * killing a forked process, and expect the coins to be paid exactly once.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>

#include "actors/CoinManager.h"
#include "content/ui/Screens.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Clock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "services/DailyRewardController.h"
#include "services/DateTime.h"
#include "services/RewardUIController.h"
#include "support/Harness.h"
#include "ui/ScreensFixture.h"
#include "ui/UIManager.h"

namespace {

using namespace std::chrono;
using lf::Clock;
using lf::GameObject;
using lf::Preferences;
using Tarvo::DailyRewardController;
using Tarvo::DateTime;
using Tarvo::DateTimeKind;
namespace Binary = Tarvo::DateTimeBinary;

constexpr double kFrame = 0.05;
constexpr int kStartingCoins = 100;
// 2026-12-23 10:00 UTC, in ticks from the start of year 1.
constexpr std::int64_t kUtcTicks = 639'336'168'000'000'000;
// At the fixture's offset of two hours this is noon local time.
const Clock::TimePoint kMorning = sys_days{2026y / December / 23} + 10h;

struct StoredMomentCase {
    const char* what;
    DateTime moment;  // as read back
    hours zone;
    // The number as kept in the store: the tick count with the kind of time in its top two bits.
    std::int64_t binary;
};

// A tick is 100 nanoseconds, so an hour is 3600 times 10,000,000 ticks.
constexpr std::int64_t kHour = 36'000'000'000;

// A local time is stored as its UTC ticks less 2^63, which makes it negative. Half past midnight
// one hour east of UTC is half an hour before year 1 in UTC, so 2^62 is added to the
// -18,000,000,000 ticks first, giving -4,611,686,036,427,387,904. A UTC time has 2^62 added, and
// an unspecified one is the bare tick count.
const std::array<StoredMomentCase, 4> kStoredMoments{{
    {"local noon two hours east of UTC",
     {kUtcTicks + 2 * kHour, DateTimeKind::Local},
     2h,
     -8'584'035'868'854'775'808},
    {"local half past midnight of year 1, before the UTC start",
     {kHour / 2, DateTimeKind::Local},
     1h,
     -4'611'686'036'427'387'904},
    {"a UTC reading", {kUtcTicks, DateTimeKind::Utc}, 2h, 5'251'022'186'427'387'904},
    {"an unspecified reading", {kUtcTicks, DateTimeKind::Unspecified}, 2h, kUtcTicks},
}};

TEST(StoredMoment, ReadsBackEveryKindAndWritesLocalTimeNegative) {
    for (const StoredMomentCase& row : kStoredMoments) {
        // Local times are converted with the current offset in both directions, so it must be set
        // before reading or writing.
        Clock::SetUtcOffset(row.zone);
        const std::optional<DateTime> read = Binary::ToDateTime(row.binary);
        ASSERT_TRUE(read) << row.what;
        EXPECT_EQ(*read, row.moment) << row.what;
        // Only local times are written by FromLocal; the other kinds are checked for reading
        // alone.
        if (row.moment.kind != DateTimeKind::Local) continue;
        EXPECT_EQ(Binary::FromLocal(row.moment), row.binary) << row.what;
        EXPECT_EQ(std::to_string(row.binary).front(), '-') << row.what;
    }
}

// The wallet, the reward service and the real reward panel, with the clock at a fixed morning
// two hours east of UTC.
struct DailyReward : ::testing::Test {
    // Declared first, so it exists before the objects below are created and is destroyed after
    // them.
    lf::testing::Harness harness{1, kFrame, true};

    // Runs after all members are built, but before a test runs its first frame.
    DailyReward() {
        Clock::SetNow(kMorning);
        Clock::SetUtcOffset(2h);
    }

    Tarvo::CoinManager& wallet =
        GameObject::Create("CoinManager").AddComponent<Tarvo::CoinManager>(kStartingCoins);
    DailyRewardController& daily =
        GameObject::Create("DailyRewardController").AddComponent<DailyRewardController>();
    uitest::PromisedServices services;
    uitest::ScreenElements ui;
    UIManager& screens = ui.screens;
    // Must come after screens, because BuildPanel uses it while the members are being initialised.
    Tarvo::RewardUIController& panel = BuildPanel();

    Tarvo::RewardUIController& BuildPanel() {
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<lf::Canvas>();
        content::ui::BuildRewardPanel(canvas.transform(), screens);
        // BuildRewardPanel fills in screens.rewardUI, so it can only be read after that call.
        return *screens.rewardUI->GetComponent<Tarvo::RewardUIController>();
    }
    void MoveClock(seconds by) { Clock::SetNow(Clock::Now() + by); }
    std::string Count() const { return panel.rewardText->text; }
    // Longer than the slowest reward: 2 + 0.15 + 50 × 0.03 + 0.2 + 3 s.
    void PlayWholeReward() { harness.Seconds(8); }
};

// With no due time in the store the reward counts as due, with nothing left to wait.
TEST_F(DailyReward, AFirstLaunchIsDueAtOnce) {
    harness.Frames(1);
    EXPECT_TRUE(daily.CanRewardNow());
    EXPECT_EQ(daily.TimeUntilReward(), Tarvo::TimeSpan::zero());
    EXPECT_TRUE(screens.dailyRewardBtn->activeSelf());
    EXPECT_EQ(screens.dailyRewardBtnText->text, "GRAB YOUR REWARD!");
}

TEST_F(DailyReward, TheStoredMomentIsFlushedAsNegativeTextOneIntervalAhead) {
    daily.ResetNextRewardTime();
    const std::string stored = Preferences::GetString(DailyRewardController::NextRewardTimePPK);
    EXPECT_EQ(stored.front(), '-');
    EXPECT_EQ(daily.TimeUntilReward(), 6h);
}

// The due time is 16:00 UTC, which reads as 18:00 two hours east and as 11:00 five hours west. The
// wait stays six hours while the local reading drops by seven.
TEST_F(DailyReward, AChangeOfTimeZoneKeepsTheInstant) {
    daily.ResetNextRewardTime();
    const DateTime eastern = daily.NextRewardTime();
    Clock::SetUtcOffset(-5h);
    EXPECT_EQ(daily.TimeUntilReward(), 6h);
    EXPECT_EQ(eastern.ticks - daily.NextRewardTime().ticks, Tarvo::TimeSpan(7h).count());
}

// One second short of the interval is not enough, but the exact moment is. Whether a reward is due
// is worked out from the clock on each call, so turning the clock back takes it away again.
TEST_F(DailyReward, MovingTheClockForwardBringsTheRewardAndBackDelaysIt) {
    daily.ResetNextRewardTime();
    EXPECT_FALSE(daily.CanRewardNow());
    MoveClock(6h - 1s);
    EXPECT_FALSE(daily.CanRewardNow());
    MoveClock(1s);
    EXPECT_TRUE(daily.CanRewardNow());
    MoveClock(-1h);
    EXPECT_FALSE(daily.CanRewardNow());
    EXPECT_EQ(daily.TimeUntilReward(), 1h);
}

TEST_F(DailyReward, TheButtonGoesOnceCollectedAndComesBackWhenDue) {
    harness.Frames(1);
    screens.GrabDailyReward();
    harness.Seconds(1.5);
    EXPECT_FALSE(screens.dailyRewardBtn->activeSelf());
    PlayWholeReward();
    // Closing is refused while the animation plays, so the panel is hidden only after the whole
    // reward has run.
    screens.HideRewardUI();
    MoveClock(6h);
    // The button need not react in the same frame; it gets a little over a second to come back.
    harness.Seconds(1.1);
    EXPECT_TRUE(screens.dailyRewardBtn->activeSelf());
}

struct DrawCase {
    int draw;
    int paid;
};

// Equal limits leave the draw no choice. 24 is rounded down to 20, while 50 and 20 are multiples
// of five already, so the balance goes from 100 to 120, 170 and 190.
TEST_F(DailyReward, TheDrawIsPaidAtTheMultipleOfFiveAtOrBelowIt) {
    harness.Frames(1);
    int balance = kStartingCoins;
    for (const DrawCase row : {DrawCase{24, 20}, DrawCase{50, 50}, DrawCase{20, 20}}) {
        daily.minRewardValue = daily.maxRewardValue = row.draw;
        // Each collection puts the next reward six hours ahead, so the clock has to move on before
        // every round.
        MoveClock(6h);
        screens.GrabDailyReward();
        EXPECT_TRUE(screens.rewardUI->activeSelf());
        PlayWholeReward();
        balance += row.paid;
        EXPECT_EQ(wallet.Coins(), balance) << "a draw of " << row.draw;
        EXPECT_EQ(Count(), std::to_string(row.paid)) << "counted up to the payment";
        EXPECT_FALSE(daily.CanRewardNow()) << "the next one is an interval away";
        screens.HideRewardUI();
    }
}

TEST_F(DailyReward, NothingIsCollectedWhenNoRewardIsDue) {
    daily.ResetNextRewardTime();
    const std::string stored = Preferences::GetString(DailyRewardController::NextRewardTimePPK);
    screens.GrabDailyReward();
    PlayWholeReward();
    EXPECT_FALSE(screens.rewardUI->activeSelf());
    EXPECT_EQ(wallet.Coins(), kStartingCoins);
    // An unchanged due time shows that the refused attempt did not restart the wait.
    EXPECT_EQ(Preferences::GetString(DailyRewardController::NextRewardTimePPK), stored);
}

TEST_F(DailyReward, ARewardOfNothingSkipsTheCountAndPaysNothing) {
    harness.Frames(1);
    // Opens the panel directly instead of through GrabDailyReward, so the test can choose the
    // amount.
    screens.rewardUI->SetActive(true);
    panel.Reward(0);
    PlayWholeReward();
    EXPECT_FALSE(panel.isRewarding);
    EXPECT_EQ(Count(), "0");
    EXPECT_EQ(wallet.Coins(), kStartingCoins);
}

TEST_F(DailyReward, TheAnimationCanNeitherBeClosedNorStartedAgain) {
    harness.Frames(1);
    screens.rewardUI->SetActive(true);
    panel.Reward(30);
    // A reward of 30 takes 2 + 0.15 + 30 × 0.03 + 0.2 + 3 = 6.25 s, so after 3 s it is still
    // counting and both calls below must be ignored.
    harness.Seconds(3);
    screens.HideRewardUI();
    panel.Reward(40);
    EXPECT_TRUE(screens.rewardUI->activeSelf()) << "closing waits for the end";
    PlayWholeReward();
    EXPECT_EQ(wallet.Coins(), kStartingCoins + 30) << "the second reward did not queue";
    screens.HideRewardUI();
    EXPECT_FALSE(screens.rewardUI->activeSelf());
}

TEST_F(DailyReward, ACollectedRewardIsPendingInTheStoreUntilPaid) {
    harness.Frames(1);
    screens.rewardUI->SetActive(true);
    panel.Reward(35);
    // Still inside the first two seconds, before counting starts, so the amount is recorded but
    // the wallet has not changed.
    harness.Seconds(1);
    // An end of the program here leaves this in the store.
    EXPECT_EQ(Preferences::GetInt(DailyRewardController::PPK_PENDING_REWARD), 35);
    EXPECT_EQ(wallet.Coins(), kStartingCoins);
    PlayWholeReward();
    EXPECT_EQ(wallet.Coins(), kStartingCoins + 35);
    EXPECT_FALSE(Preferences::HasKey(DailyRewardController::PPK_PENDING_REWARD));
}

// Adding 50 would pass INT_MAX by 40, so the sum is held at the limit instead of turning negative.
TEST_F(DailyReward, APendingCountAtTheLimitStaysThere) {
    Preferences::SetInt(DailyRewardController::PPK_PENDING_REWARD, INT_MAX - 10);
    DailyRewardController::KeepPendingReward(50);
    EXPECT_EQ(Preferences::GetInt(DailyRewardController::PPK_PENDING_REWARD), INT_MAX);
}

TEST_F(DailyReward, APanelTakenAwayMidAnimationPaysOnce) {
    harness.Frames(1);
    screens.rewardUI->SetActive(true);
    panel.Reward(35);
    harness.Seconds(1);
    // Hiding the panel stops the animation early. The coins must still arrive, and the pending
    // entry must go so that a later start-up does not pay them again.
    screens.rewardUI->SetActive(false);
    PlayWholeReward();
    EXPECT_EQ(wallet.Coins(), kStartingCoins + 35);
    EXPECT_FALSE(Preferences::HasKey(DailyRewardController::PPK_PENDING_REWARD));
}

// Exactly one interval ahead is allowed, and one second more is not; 438,300 hours is about fifty
// years. A moment too far ahead is replaced by one six hours from now, so a wrong clock cannot
// block the reward for years.
TEST_F(DailyReward, AStoredMomentMoreThanAnIntervalAheadCountsAsAnIntervalFromNow) {
    struct Case {
        hours ahead;
        seconds extra;
        bool moved;
    };
    for (const Case row : {Case{6h, 0s, false}, Case{6h, 1s, true}, Case{438'300h, 0s, true}}) {
        SCOPED_TRACE(row.ahead.count());
        const DateTime stored = DateTime::Now() + row.ahead + row.extra;
        Preferences::SetString(DailyRewardController::NextRewardTimePPK,
                               std::to_string(Binary::FromLocal(stored)));
        // Cleared for each row so that the count below covers only this row's warnings.
        harness.log().Clear();
        EXPECT_EQ(daily.TimeUntilReward(), row.moved ? 6h : row.ahead + row.extra);
        // Asked a second time because the first call should have stored the corrected moment,
        // leaving nothing to warn about.
        EXPECT_EQ(daily.TimeUntilReward(), row.moved ? 6h : row.ahead + row.extra);
        const auto warnings = harness.log().Texts(lf::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), row.moved ? 1u : 0u) << "warns once";
        if (row.moved) {
            EXPECT_NE(warnings[0].find(DailyRewardController::NextRewardTimePPK),
                      std::string::npos);
        }
    }
    // The last row was fifty years ahead, so the reward can be due now only if the corrected
    // moment was written back.
    MoveClock(6h);
    EXPECT_TRUE(daily.CanRewardNow()) << "the moved moment is the one stored";
}

// The store as a program that ended in mid-animation left it.
struct AfterAnInterruptedReward : ::testing::Test {
    lf::testing::Harness harness{1, kFrame, true};

    // The body runs after the components below have been added, so the store is filled before the
    // first frame, in time for their start.
    AfterAnInterruptedReward() {
        Preferences::SetInt(Tarvo::CoinManager::PPK_COINS, kStartingCoins);
        Preferences::SetInt(DailyRewardController::PPK_PENDING_REWARD, 45);
    }
    // The reward service first, so it starts before the wallet loads its balance.
    DailyRewardController& daily =
        GameObject::Create("DailyRewardController").AddComponent<DailyRewardController>();
    // Created without a starting amount, so its balance has to come from the store.
    Tarvo::CoinManager& wallet =
        GameObject::Create("CoinManager").AddComponent<Tarvo::CoinManager>();
};

TEST_F(AfterAnInterruptedReward, TheNextStartUpPaysThePendingCoinsOnce) {
    harness.Seconds(2);
    EXPECT_EQ(wallet.Coins(), kStartingCoins + 45);
    // Checks the store as well as the wallet, since a payment held only in memory would be lost at
    // the next launch.
    EXPECT_EQ(Preferences::GetInt(Tarvo::CoinManager::PPK_COINS), kStartingCoins + 45);
    EXPECT_FALSE(Preferences::HasKey(DailyRewardController::PPK_PENDING_REWARD));
}

// Pays the pending coins of `file` and is killed the moment the wallet has them.
[[noreturn]] void KilledWhilePaying(lf::testing::Harness& harness,
                                    const std::filesystem::path& file) {
    Preferences::Use(lf::PrefsStore::Open(file));
    GameObject::Create("CoinManager").AddComponent<Tarvo::CoinManager>();
    // Lets the wallet start and load its balance before the listener is added and the payment
    // begins.
    harness.Frames(1);
    // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to write anything
    // more to the file.
    Tarvo::CoinManager::CoinsUpdated().Add([](int) { raise(SIGKILL); });
    DailyRewardController::PayPendingReward();
    // Reached only if the wallet announced no change. The parent then sees a normal exit instead
    // of a signal and fails, and _exit keeps the child from running the test program's exit
    // handlers.
    _exit(2);
}

// Runs the payment in a forked child that dies halfway, looks at the file it left, then plays the
// next start-up in this process.
TEST(PendingReward, AKillWhileItIsPaidLeavesItToBePaidOnceAtTheNextStartUp) {
    lf::testing::Harness harness{1, kFrame};
    const std::filesystem::path file = lf::PrefsFileIn(harness.TempDir());
    {
        // This store is released at the end of the block, before the fork, so the child opens the
        // file for itself.
        auto store = lf::PrefsStore::Open(file);
        store->SetInt(Tarvo::CoinManager::PPK_COINS, kStartingCoins);
        store->SetInt(DailyRewardController::PPK_PENDING_REWARD, 45);
    }
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) KilledWhilePaying(harness, file);
    int status = 0;
    // The file may be read only once the child has ended.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    {
        auto store = lf::PrefsStore::Open(file);
        // Neither half of the payment may be in the file by itself: 145 coins with 45 still
        // pending would pay twice, and 100 coins with nothing pending would lose the reward.
        EXPECT_EQ(store->GetInt(Tarvo::CoinManager::PPK_COINS), kStartingCoins);
        EXPECT_EQ(store->GetInt(DailyRewardController::PPK_PENDING_REWARD), 45);
    }

    Preferences::Use(lf::PrefsStore::Open(file));
    // Created before the wallet, in the same order as in the fixture above, so the pending coins
    // are handled before the balance is loaded.
    GameObject::Create("DailyRewardController").AddComponent<DailyRewardController>();
    auto& wallet = GameObject::Create("CoinManager").AddComponent<Tarvo::CoinManager>();
    harness.Seconds(1);
    EXPECT_EQ(wallet.Coins(), kStartingCoins + 45);
    // Lets go of the store in use, so that the checks below read what was written to the file.
    Preferences::Use(nullptr);
    auto store = lf::PrefsStore::Open(file);
    EXPECT_EQ(store->GetInt(Tarvo::CoinManager::PPK_COINS), kStartingCoins + 45);
    EXPECT_FALSE(store->HasKey(DailyRewardController::PPK_PENDING_REWARD));
}

// One unusable stored text and whether reading it should leave a warning.
struct GarbageCase {
    const char* stored;
    bool warns;
};

// Covers text that is no number, a number with trailing letters, one with a leading space and one
// too large for 64 bits. The last row fits in 64 bits, but its tick count lies beyond the end of
// year 9999. All of them must count as due, so that a damaged entry cannot lock the player out.
TEST_F(DailyReward, AStoredValueThatNamesNoMomentIsDueAndWrittenAfreshAtTheNextCollect) {
    harness.Frames(1);
    for (const GarbageCase row :
         {GarbageCase{"", false}, GarbageCase{"soon", true}, GarbageCase{"12x", true},
          GarbageCase{" -5", true}, GarbageCase{"99999999999999999999", true},
          GarbageCase{"4611686018427387903", true}}) {
        Preferences::SetString(DailyRewardController::NextRewardTimePPK, row.stored);
        harness.log().Clear();
        EXPECT_TRUE(daily.CanRewardNow()) << '"' << row.stored << '"';
        // A repeated question about the same bad value must not add a second warning.
        daily.CanRewardNow();
        const auto warnings = harness.log().Texts(lf::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), row.warns ? 1u : 0u) << '"' << row.stored << "\" warns once";
        if (row.warns) {
            EXPECT_NE(warnings[0].find(DailyRewardController::NextRewardTimePPK),
                      std::string::npos);
        }
    }
    // The bad value of the last row is still stored here; collecting replaces it with a proper
    // moment one interval ahead.
    screens.GrabDailyReward();
    EXPECT_EQ(daily.TimeUntilReward(), 6h);
}

}  // namespace
