/*
 * Plays a reward as one coroutine: the box shakes and bursts, the amount is counted up, and
 * payment and congratulation follow. The amount is put aside through DailyRewardController before
 * the animation begins and paid once the count ends. isRewarding spans the whole run: it turns
 * away a second Reward or a Close, and tells OnDisable that a run was cut short.
 */
#include "services/RewardUIController.h"

#include <string>

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "services/DailyRewardController.h"
#include "services/SoundManager.h"

namespace Tarvo {

namespace {

constexpr double kShakeSeconds = 2.0;
// Poses start at 0, 0.07, 0.14 s and so on up to 1.96 s, so the two-second shake shows at most 29
// of them.
constexpr double kShakeStep = 0.07;
constexpr float kShakeAngle = 10;
constexpr float kShakeScaleMin = 0.9f;
constexpr float kShakeScaleMax = 1.3f;
constexpr double kBurstSeconds = 0.15;
// The burst would reach full size at this time; it stops before, at three quarters.
constexpr double kBurstFullSeconds = 0.2;
constexpr float kBurstScale = 20;
constexpr double kCountStep = 0.03;
constexpr double kPayPause = 0.2;
constexpr double kCongratsSeconds = 3;

void SetShown(const lf::Ref<lf::GameObject>& element, bool shown) {
    if (element) element->SetActive(shown);
}

// Takes a pointer to member, so the service is looked up at each play and nothing sounds when
// there is none.
void Play(Sound SoundManager::*effect) {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlaySound(sound->*effect, false, true, 1);
    }
}

}  // namespace

void RewardUIController::Reward(int rewardValue) {
    if (isRewarding) return;
    StartCoroutine(CRPlayRewardAnim(rewardValue));
}

void RewardUIController::Close() {
    if (isRewarding) return;
    gameObject().SetActive(false);
}

void RewardUIController::OnDisable() {
    if (!isRewarding) return;
    // Cleared here as well as at the end of the coroutine, so that a later Reward or Close is
    // accepted.
    isRewarding = false;
    DailyRewardController::PayPendingReward();
}

lf::Sequence RewardUIController::CRPlayRewardAnim(int rewardValue) {
    isRewarding = true;
    // Kept in the store until paid, so no ending of the program loses it.
    DailyRewardController::KeepPendingReward(rewardValue);
    SetShown(congratsText, false);
    SetShown(reward, false);
    SetShown(sunburst, false);
    if (animatedGiftBox) animatedGiftBox->gameObject().SetActive(true);

    double start = lf::Time::time();
    while (lf::Time::time() - start < kShakeSeconds) {
        if (animatedGiftBox) {
            animatedGiftBox->SetEulerAngles({0, 0, lf::Random::Range(-kShakeAngle, kShakeAngle)});
            animatedGiftBox->SetLocalScale({lf::Random::Range(kShakeScaleMin, kShakeScaleMax),
                                            lf::Random::Range(kShakeScaleMin, kShakeScaleMax),
                                            lf::Random::Range(kShakeScaleMin, kShakeScaleMax)});
        }
        co_await lf::Seconds(kShakeStep);
    }

    start = lf::Time::time();
    // The shake ends on a random scale; the burst grows from that one, so the box does not jump.
    const lf::Vec3 shaken = animatedGiftBox ? animatedGiftBox->localScale() : lf::Vec3(1);
    while (lf::Time::time() - start < kBurstSeconds) {
        // From a shaken scale of 1, 0.1 s gives t = 0.5 and a scale of 1 + 19 * 0.5 = 10.5.
        const float t =
            lf::Clamp01(static_cast<float>((lf::Time::time() - start) / kBurstFullSeconds));
        if (animatedGiftBox)
            animatedGiftBox->SetLocalScale(shaken + (lf::Vec3(kBurstScale) - shaken) * t);
        co_await lf::NextFrame();
    }

    if (animatedGiftBox) animatedGiftBox->gameObject().SetActive(false);
    SetShown(reward, true);
    // A reward of 20 takes at least 0.6 s to count. Zero or less skips the loop and leaves the
    // text as it was.
    for (int i = 1; i <= rewardValue; ++i) {
        if (rewardText) rewardText->text = std::to_string(i);
        Play(&SoundManager::tick);
        co_await lf::Seconds(kCountStep);
    }

    // Paid before the congratulation, which therefore never shows ahead of the coins. The panel
    // stays locked for about 3.2 s more.
    DailyRewardController::PayPendingReward();
    co_await lf::Seconds(kPayPause);
    Play(&SoundManager::rewarded);
    SetShown(congratsText, true);
    SetShown(sunburst, true);
    co_await lf::Seconds(kCongratsSeconds);
    isRewarding = false;
}

}  // namespace Tarvo
