#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace lf {
class Text;
class Transform;
}  // namespace lf

namespace Tarvo {

// The reward panel: the gift box shakes and bursts, the coins are counted up and paid into the
// wallet, and the congratulation follows. It cannot be closed while that runs.
class RewardUIController : public lf::Behaviour {
  public:
    lf::Ref<lf::Transform> animatedGiftBox;
    lf::Ref<lf::GameObject> congratsText;
    lf::Ref<lf::GameObject> sunburst;
    lf::Ref<lf::GameObject> reward;
    lf::Ref<lf::Text> rewardText;
    bool isRewarding = false;

    // Ignored while a reward runs; it does not queue.
    void Reward(int rewardValue);
    // Ignored while a reward runs.
    void Close();

    // A panel taken away mid-animation (a scene reload) still pays what it collected.
    void OnDisable() override;

  private:
    lf::Sequence CRPlayRewardAnim(int rewardValue);
};

}  // namespace Tarvo
