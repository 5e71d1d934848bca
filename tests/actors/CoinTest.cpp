/*
 * Checks the coin wallet's balance, its stored copy and its change event, and then the motion of
 * coins, swinging objects and spinners. Wallet tests load a scene whose builder creates a
 * CoinManager, so loading it twice makes a second one compete with the first. A stored balance
 * must be written before the load that should pick it up. The motion tests step frames of a
 * thirtieth of a second and compare positions and angles with worked values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "actors/CoinController.h"
#include "actors/CoinManager.h"
#include "actors/CoinSwing.h"
#include "actors/RotateY.h"
#include "content/Templates.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/prefs/Preferences.h"
#include "platform/tween/Tweens.h"
#include "support/Harness.h"
#include "support/Listening.h"

namespace {

using namespace lf;
using Tarvo::CoinManager;

// The 25 is the balance the wallet starts with when none is stored.
void WalletScene() {
    GameObject::Create("Wallet").AddComponent<CoinManager>(25);
}

TEST(CoinManager, AFreshInstallShowsTheInitialCoinsAndLoadingRaisesNothing) {
    int raised = 0;
    lf::testing::Harness harness;
    // Listens before the scene is loaded, so an event raised while loading would be counted.
    const lf::testing::Listening listening(CoinManager::CoinsUpdated(), [&](int) { ++raised; });
    harness.LoadScene("Wallet", WalletScene);
    EXPECT_EQ(CoinManager::Instance()->Coins(), 25);
    EXPECT_EQ(raised, 0);
    // The exact balance is enough; one coin more is not.
    EXPECT_TRUE(CoinManager::Instance()->HasEnoughCoins(25));
    EXPECT_FALSE(CoinManager::Instance()->HasEnoughCoins(26));
}

TEST(CoinManager, ChangesTheBalanceThenStoresItThenAnnouncesIt) {
    struct Seen {
        int argument, balance, stored;
    };
    std::vector<Seen> seen;
    lf::testing::Harness harness;
    harness.LoadScene("Wallet", WalletScene);
    const lf::testing::Listening listening(CoinManager::CoinsUpdated(), [&](int coins) {
        // Reads all three values inside the callback, which is what proves the order: a balance
        // stored after the event would show here as the old value, or as -1 if none was stored
        // yet.
        seen.push_back({coins, CoinManager::Instance()->Coins(),
                        Preferences::GetInt(CoinManager::PPK_COINS, -1)});
    });
    CoinManager::Instance()->AddCoins(1);
    // Takes more than the 26 held: 26 - 30 = -4, and the wallet goes below zero without refusing.
    CoinManager::Instance()->RemoveCoins(30);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].argument, 26);
    EXPECT_EQ(seen[0].balance, 26);
    EXPECT_EQ(seen[0].stored, 26);
    EXPECT_EQ(seen[1].stored, -4) << "the buyer checks the balance, not the wallet";
}

TEST(CoinManager, ADuplicateFromAReloadNeverLoadsAndNeverTakesOver) {
    lf::testing::Harness harness;
    harness.LoadScene("Wallet", WalletScene);
    CoinManager* first = CoinManager::Instance();
    first->AddCoins(5);
    // Changes the stored value behind the wallet's back. A duplicate that loaded it would show 99
    // instead of 25 + 5 = 30.
    Preferences::SetInt(CoinManager::PPK_COINS, 99);
    harness.LoadScene("Wallet", WalletScene);
    harness.Frames(1);
    EXPECT_EQ(CoinManager::Instance(), first);
    EXPECT_EQ(first->Coins(), 30) << "memory is authoritative";
    int wallets = 0;
    for (CoinManager* wallet : World::Current().FindObjectsOfType<CoinManager>(true)) {
        // Adds one for a live wallet only, so a destroyed one that is still listed does not count.
        wallets += wallet->IsAlive();
    }
    EXPECT_EQ(wallets, 1);
}

struct StoredBalance {
    int stored;
    int added;
    int balance;
    const char* warning;  // empty: none
};

class CoinBalance : public ::testing::TestWithParam<StoredBalance> {};

// A sum past the largest int stops there with a warning, and a negative stored value is taken as 0
// with a warning. The preference must end up equal to the corrected balance.
TEST_P(CoinBalance, NeverWrapsRoundAndANegativeStoredBalanceCountsAsNone) {
    const StoredBalance& c = GetParam();
    lf::testing::Harness harness;
    Preferences::SetInt(CoinManager::PPK_COINS, c.stored);
    harness.LoadScene("Wallet", WalletScene);
    CoinManager::Instance()->AddCoins(c.added);
    EXPECT_EQ(CoinManager::Instance()->Coins(), c.balance);
    EXPECT_EQ(Preferences::GetInt(CoinManager::PPK_COINS), c.balance);
    const std::vector<std::string> warnings = harness.log().Texts(LogLevel::Warning);
    if (*c.warning) {
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    } else {
        EXPECT_TRUE(warnings.empty());
    }
}

// 2147483645 + 2 lands exactly on the limit and stays silent, while + 5 would pass it and is cut
// back. A stored -7 counts as 0, so adding 1 gives 1.
INSTANTIATE_TEST_SUITE_P(
    Limits, CoinBalance,
    ::testing::Values(StoredBalance{2147483645, 2, INT_MAX, ""},
                      StoredBalance{2147483645, 5, INT_MAX, "cannot pass 2147483647"},
                      StoredBalance{INT_MAX, 1, INT_MAX, "cannot pass 2147483647"},
                      StoredBalance{-7, 1, 1, "stored coin balance -7 is negative"},
                      StoredBalance{INT_MIN, 5, 5, "is negative"}));

TEST(CoinController, SpinsTwoDegreesAFrameBobsHalfAUnitAndRisesAwayIntoTheWallet) {
    lf::testing::Harness harness(1, 1.0 / 30.0, true);
    harness.LoadScene("Wallet", WalletScene);
    GameObject& coin =
        Instantiate(content::Templates().coin, Vec3(0, 0.7f, 50), IdentityRotation());
    harness.Frames(1);
    // Both start outside the coin's range, so the first frame replaces them.
    float low = 10, high = -10;
    const Quat before = coin.transform().rotation();
    for (int frame = 0; frame < 60; ++frame) {
        harness.Frames(1);
        low = std::min(low, coin.transform().position().y);
        high = std::max(high, coin.transform().position().y);
    }
    // Sixty frames at 2 degrees each. The total stays under 180, beyond which the angle between
    // two rotations would shrink again.
    EXPECT_NEAR(Angle(before, coin.transform().rotation()), 120, 0.5);
    EXPECT_NEAR(low, 0.7f, 0.05f);
    // The resting height of 0.7 plus the half unit of bob.
    EXPECT_NEAR(high, 1.2f, 0.05f);
    const float start = coin.transform().position().y;
    coin.GetComponent<CoinController>()->GoUp();
    harness.Seconds(0.3);
    EXPECT_GT(coin.transform().position().y, start + 4) << "the bob has stopped, the rise runs";
    harness.Seconds(0.5);
    // 0.8 s after GoUp the rise is over: the coin is inactive and parked at the origin under the
    // wallet.
    EXPECT_FALSE(coin.activeSelf());
    EXPECT_EQ(coin.transform().parent(), &CoinManager::Instance()->transform());
    EXPECT_EQ(coin.transform().position(), Vec3(0));
}

TEST(CoinSwing, SwingsBetweenRestAndItsAngleAndStopsAtRestWhenDisabled) {
    lf::testing::Harness harness(1, 1.0 / 30.0, true);
    GameObject& object = GameObject::Create("Swinging");
    CoinSwing& swing = object.AddComponent<CoinSwing>();
    float widest = 0;
    for (int frame = 0; frame < 45; ++frame) {
        harness.Frames(1);
        // The angle from rest has no sign, so a swing to either side counts.
        widest = std::max(widest, Angle(IdentityRotation(), object.transform().rotation()));
    }
    EXPECT_NEAR(widest, swing.swingAngle, 0.3f);
    object.SetActive(false);
    // No frame runs in between, so disabling itself must put the object back at rest. The frames
    // that follow show that no tween goes on moving it.
    EXPECT_NEAR(Angle(IdentityRotation(), object.transform().rotation()), 0, 1e-3);
    harness.Frames(5);
    EXPECT_NEAR(Angle(IdentityRotation(), object.transform().rotation()), 0, 1e-3);
}

// A rocket pickup's spinner: parked, it costs no tween and waits at rest.
TEST(RotateY, TurnsOnceEveryTwoSecondsWhileEnabledAndRestsWhileParked) {
    lf::testing::Harness harness(1, 1.0 / 30.0, true);
    GameObject& object = GameObject::Create("Spinner");
    object.AddComponent<RotateY>();
    harness.Seconds(0.5);
    // A turn in two seconds is 180 degrees a second, so half a second gives 90.
    EXPECT_NEAR(object.transform().eulerAngles().y, 90, 1);
    object.SetActive(false);
    EXPECT_EQ(Tweens::Current().ActiveCount(), 0u);
    EXPECT_NEAR(Angle(IdentityRotation(), object.transform().rotation()), 0, 1e-3);
    harness.Seconds(1);
    object.SetActive(true);
    // 2.5 s give 450 degrees, which reads as 90 after a full turn. Time spent parked must not add
    // to it: that second would shift the result by 180.
    harness.Seconds(2.5);
    EXPECT_NEAR(object.transform().eulerAngles().y, 90, 1) << "a full turn from rest, and more";
}

}  // namespace
