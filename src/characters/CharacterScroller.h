#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SceneContext.h"
#include "platform/core/Sequence.h"

namespace lf {
class Button;
class Image;
class Text;
struct Material;
}  // namespace lf

class Character;
struct CharacterProgress;

enum class ScrollerStyle { Line = 0, Circle = 1 };

// The selection screen: a showcase copy of every character in a row or on a ring before its
// own camera, the current one brought forward, enlarged and spinning; and the panel around it
// with the balance, the price, the cards, the navigation and the buy and choose buttons.
// Built the first time it is active. The newest instance replaces the older one.
class CharacterScroller : public lf::Behaviour {
  public:
    static constexpr const char* SHOWCASE_LAYER = "CharacterSelectionUI";

    static CharacterScroller* Instance() { return lf::FindSceneInstance<CharacterScroller>(); }

    lf::Ref<lf::GameObject> characterScrollerCamera;
    ScrollerStyle scrollerStyle = ScrollerStyle::Line;
    // Scale factors away from and at the centre, for indexes up to 16 and, Alt, above.
    float minScale = 1;
    float maxScale = 1.5f;
    float minScaleAlt = 0.1f;
    float maxScaleAlt = 0.2f;
    float characterSpace = 3;
    // Along +z, towards the side the current character is brought to.
    float moveForwardAmount = 2;
    float rotateSpeed = 30;  // degrees per second
    float snapTime = 0.3f;
    float characterScrollerRadius = 100;
    // In the carousel's local space until start-up, in world space after it.
    lf::Vec3 centerPoint{0, 0, 0};
    lf::Vec3 originalScale{1, 1, 1};
    lf::Vec3 originalRotation{0, 0, 0};  // Euler degrees

    // The panel.
    lf::Ref<lf::Text> totalCoins;
    lf::Ref<lf::Text> priceText;
    lf::Ref<lf::Image> priceImg;
    lf::Ref<lf::Button> selectButon;
    lf::Ref<lf::Button> unlockButton;
    lf::Ref<lf::Button> lockButton;
    lf::Ref<lf::Text> characterProgressText;
    lf::Ref<lf::Button> nextButton;
    lf::Ref<lf::Button> previousButton;
    lf::Ref<lf::Text> messageText;
    float messagePopDuration = 0.3f;
    float messageCooldown = 2;  // real seconds at full size
    // The look of a character that is not available yet, so a player sees what lies ahead;
    // without one, such a copy is hidden.
    std::shared_ptr<lf::Material> lockedMaterial;
    lf::Ref<lf::Text> characterNameText;
    // Where the price and cards of one to buy stand: owned, or the one you drive.
    lf::Ref<lf::Text> ownedText;
    // How the next character becomes available, while it is not.
    lf::Ref<lf::Text> nextCharacterHint;

    void Awake() override;
    // Finishes a slide cut short by closing the screen, and spins the current character again.
    void OnEnable() override;
    // Lays out the copies and the panel, and attaches the navigation buttons.
    void Start() override;
    void Update() override;

    void NextCharacter();
    void PreviousCharacter();
    void StartRotateCurrentCharacter();
    // One copy in the row, moved by `moveVector`.
    void MoveAndScale(lf::Transform& tf, lf::Vec3 moveVector);
    // One copy on the ring at `index`; `moveVector` is not used.
    void MoveAndScaleCircleVer(lf::Transform& tf, lf::Vec3 moveVector, int index);

    void UpdateCharacterProgressUI();
    void UpdateUI();
    void UpdateButtonStates();
    // Available copies in their own looks; the others locked (or hidden).
    void UpdateCharacterVisibility();
    // Buy, choose, and explain what a locked character lacks.
    void UnlockCharacter();
    void SelectCharacter();
    void ShowUnlockRequirementsMessage();

    // For anyone who needs to read the carousel back.
    const std::vector<lf::Ref<lf::GameObject>>& copies() const { return listCharacter; }
    lf::GameObject* current() const { return currentCharacter.get(); }
    float angle() const { return currentAngle; }
    const lf::SequenceHandle& spin() const { return spin_; }
    bool messageShowing() const { return isMessageShowing; }

  private:
    void Step(int offset);
    void SettleOnCurrent();
    int IndexOf(const lf::GameObject& copy) const;
    int CurrentIndex() const;
    Character& CurrentRecord() const;
    CharacterProgress& CurrentProgress() const;
    void ShowPrice(bool shown);
    void ShowLook(lf::GameObject& copy, bool available);
    void UpdateOwnership();
    void UpdateHint();
    lf::Vec3 RingPosition(int index) const;
    void LayOutRow();
    void LayOutRing();
    void HandOverSpin();
    void PlayTick();
    void HideMessage();
    lf::Sequence SnapAndRotate(float d);
    // Turns the ring from `fromAngle` to the angle already set, over snapTime.
    lf::Sequence SnapAndRotateCircleVer(float fromAngle);
    lf::Sequence CRRotateCharacter(lf::Ref<lf::Transform> target);

    std::vector<lf::Ref<lf::GameObject>> listCharacter;
    std::vector<std::shared_ptr<lf::Material>> ownMaterials_;  // per copy
    int hintIndex_ = -1;                                       // the character the hint names
    lf::Ref<lf::GameObject> currentCharacter;
    lf::Ref<lf::GameObject> lastCurrentCharacter;
    lf::SequenceHandle spin_;
    lf::SequenceHandle slide_;
    lf::SequenceHandle ringTurn_;
    bool isCurrentCharacterRotating = false;
    float characterAngleSpace = 0;
    float currentAngle = 0;
    bool isMessageShowing = false;
    // The centre in the carousel's local space, where the copies are laid out.
    lf::Vec3 localCentre_{0, 0, 0};
};
