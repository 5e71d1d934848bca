#pragma once

#include <optional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SceneContext.h"
#include "platform/core/Sequence.h"
#include "services/DateTime.h"

namespace Tarvo {

// Keeps the moment of the next daily reward in the preference store and says whether one may
// be taken now. It also keeps a collected reward's coins until the wallet has them, so a reward
// is never lost to a program that ends during its animation. The first instance serves the
// whole app.
class DailyRewardController : public lf::Behaviour {
  public:
    static constexpr const char* NextRewardTimePPK = "TARVO_NEXT_DAILY_REWARD_TIME";
    static constexpr const char* PPK_PENDING_REWARD = "TARVO_PENDING_DAILY_REWARD";

    static DailyRewardController* Instance() {
        return lf::FindSceneInstance<DailyRewardController>();
    }

    bool disable = false;
    int rewardIntervalHours = 6;
    int rewardIntervalMinutes = 0;
    int rewardIntervalSeconds = 0;
    int minRewardValue = 20;
    int maxRewardValue = 50;

    void Awake() override;
    // Pays a reward that a previous run of the program collected but never paid.
    void Start() override;

    // The stored moment; now when none is stored or it names no moment.
    DateTime NextRewardTime() const;
    // Negative once the moment has passed.
    TimeSpan TimeUntilReward() const;
    bool CanRewardNow() const;
    // From minRewardValue to maxRewardValue, both included.
    int GetRandomReward() const;
    // Now plus the interval.
    void ResetNextRewardTime();

    void StoreNextRewardTime(DateTime time);
    DateTime GetNextRewardTime() const;

    // Adds the coins of a collected reward to those the wallet does not have yet.
    static void KeepPendingReward(int coins);
    // Pays every pending coin into the wallet, once; without a wallet they stay pending.
    static void PayPendingReward();

  private:
    lf::Sequence CRPayPendingReward();
    // The moment in the store, in local time; nullopt when none is stored or it names none.
    std::optional<DateTime> StoredMoment() const;
    TimeSpan Interval() const;
    // A stored moment never lies more than one interval ahead; one that does is moved to now
    // plus the interval, with a warning.
    DateTime NoFurtherThanAnInterval(DateTime moment) const;

    // The last unreadable stored text warned about, so the once-a-second check warns once.
    mutable std::string warnedValue_;
};

}  // namespace Tarvo
