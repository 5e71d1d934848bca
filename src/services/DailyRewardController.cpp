#include "services/DailyRewardController.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <optional>

#include "actors/CoinManager.h"
#include "platform/core/CreationRules.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/Preferences.h"

namespace Tarvo {

namespace {

// The whole text must be one number: "12a" stops before its end and is refused, as is a value too
// large for 64 bits.
std::optional<std::int64_t> ParseDecimal(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

void StoreMoment(DateTime time) {
    lf::Preferences::SetString(DailyRewardController::NextRewardTimePPK,
                               std::to_string(DateTimeBinary::FromLocal(time)));
    lf::Preferences::Save();
}

}  // namespace

void DailyRewardController::Awake() {
    lf::KeepFirstInstance(lf::SceneInstance<DailyRewardController>(), *this);
}

void DailyRewardController::Start() {
    if (lf::Preferences::GetInt(PPK_PENDING_REWARD, 0) > 0) StartCoroutine(CRPayPendingReward());
}

lf::Sequence DailyRewardController::CRPayPendingReward() {
    // The wallet loads its balance at its own start-up; pay after it.
    co_await lf::NextFrame();
    PayPendingReward();
}

DateTime DailyRewardController::NextRewardTime() const {
    return GetNextRewardTime();
}

TimeSpan DailyRewardController::TimeUntilReward() const {
    // Read once: with nothing stored, the stored moment is this same now.
    const DateTime now = DateTime::Now();
    const std::optional<DateTime> stored = StoredMoment();
    return stored ? *stored - now : TimeSpan::zero();
}

bool DailyRewardController::CanRewardNow() const {
    return TimeUntilReward() <= TimeSpan::zero();
}

int DailyRewardController::GetRandomReward() const {
    // The + 1 brings maxRewardValue into the draw: rewards of 20 to 50 are drawn with an upper
    // bound of 51.
    return lf::Random::Range(minRewardValue, maxRewardValue + 1);
}

TimeSpan DailyRewardController::Interval() const {
    return std::chrono::hours(rewardIntervalHours) + std::chrono::minutes(rewardIntervalMinutes) +
           std::chrono::seconds(rewardIntervalSeconds);
}

void DailyRewardController::ResetNextRewardTime() {
    StoreNextRewardTime(DateTime::Now() + Interval());
}

void DailyRewardController::StoreNextRewardTime(DateTime time) {
    StoreMoment(time);
}

DateTime DailyRewardController::GetNextRewardTime() const {
    return StoredMoment().value_or(DateTime::Now());
}

std::optional<DateTime> DailyRewardController::StoredMoment() const {
    const std::string text = lf::Preferences::GetString(NextRewardTimePPK, "");
    if (text.empty()) return std::nullopt;
    const std::optional<std::int64_t> binary = ParseDecimal(text);
    const std::optional<DateTime> stored =
        binary ? DateTimeBinary::ToDateTime(*binary) : std::nullopt;
    if (stored) {
        return NoFurtherThanAnInterval(stored->kind == DateTimeKind::Utc
                                           ? DateTime::LocalFromUtc(stored->ticks)
                                           : DateTime{stored->ticks, DateTimeKind::Local});
    }
    if (text != warnedValue_) {
        lf::Debug::LogWarning(std::string(NextRewardTimePPK) + " holds \"" + text +
                              "\", which names no moment: a reward is due.");
        warnedValue_ = text;
    }
    return std::nullopt;
}

DateTime DailyRewardController::NoFurtherThanAnInterval(DateTime moment) const {
    const DateTime latest = DateTime::Now() + Interval();
    if (moment - latest <= TimeSpan::zero()) return moment;
    // A reward taken now is due one interval later, so a moment beyond that was stored by a
    // clock that was wrong then. Written back, so that the interval runs from now only once.
    lf::Debug::LogWarning(std::string(NextRewardTimePPK) +
                          " holds a moment more than one interval ahead: the next reward is due "
                          "one interval from now.");
    StoreMoment(latest);
    return latest;
}

void DailyRewardController::KeepPendingReward(int coins) {
    // Held at the largest count rather than wrapped, whatever the store held before.
    const std::int64_t pending =
        std::int64_t{lf::Preferences::GetInt(PPK_PENDING_REWARD, 0)} + coins;
    lf::Preferences::SetInt(PPK_PENDING_REWARD,
                            static_cast<int>(std::clamp<std::int64_t>(pending, INT_MIN, INT_MAX)));
    lf::Preferences::Save();
}

void DailyRewardController::PayPendingReward() {
    const int coins = lf::Preferences::GetInt(PPK_PENDING_REWARD, 0);
    CoinManager* wallet = CoinManager::Instance();
    if (!wallet) return;
    {
        // Paid and forgotten in one write, so an end in between pays neither twice nor never.
        lf::PrefsGroup payment;
        if (coins > 0) wallet->AddCoins(coins);
        lf::Preferences::DeleteKey(PPK_PENDING_REWARD);
    }
    lf::Preferences::Save();
}

}  // namespace Tarvo
