/*
 * Runs the character carousel: it copies the roster's templates into the scene, slides or turns
 * them as the player steps, and keeps the panel in line with the one in front. Start builds the
 * copies and numbers them, and that number links a copy to its roster entry, its own material and
 * its card record. A step changes currentCharacter at once and leaves the movement to a coroutine,
 * which snaps to the exact layout at its end and then hands over the spin. Buying and choosing act
 * on the current copy and refresh the panel afterwards. Most methods read currentCharacter, which
 * stays empty until Start has run with a roster that is not empty.
 */
#include "characters/CharacterScroller.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "actors/CoinManager.h"
#include "characters/Character.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterProgressManager.h"
#include "platform/core/CreationRules.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "run/GameManager.h"
#include "services/SoundManager.h"

using namespace lf;

namespace {

constexpr int kLastFullScaleCharacter = 16;
constexpr const char* kOwned = "OWNED";
constexpr const char* kDriven = "YOU DRIVE THIS CAR";
constexpr const char* kFree = "FREE";

std::string Upper(std::string name) {
    // std::toupper is undefined for negative values, hence the cast to unsigned char. It works
    // byte by byte, so it does not handle letters of several bytes.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

template <class T>
void SetShown(const Ref<T>& element, bool shown) {
    if (element) element->gameObject().SetActive(shown);
}

void SetInteractable(const Ref<Button>& button, bool interactable) {
    if (button) button->SetInteractable(interactable);
}

// Takes a pointer to member so that the sound is read from the service only once the service is
// known to exist; without one the effect is skipped.
void PlayEffect(Tarvo::Sound Tarvo::SoundManager::*slot) {
    if (Tarvo::SoundManager* sound = Tarvo::SoundManager::Instance()) {
        sound->PlaySound(sound->*slot, false, true, 1);
    }
}

// Unlike the sound service, the coin service is not checked for here: it must exist whenever the
// panel is refreshed.
int Coins() {
    return Tarvo::CoinManager::Instance()->Coins();
}

// The vehicle draws the model of its first child; its own mesh and collider follow the copy too
// where it has them.
void ShowOnVehicle(PlayerController& vehicle, const GameObject& copy, int index) {
    const MeshHolder* mesh = copy.GetComponent<MeshHolder>();
    const MeshRenderer* look = copy.GetComponent<MeshRenderer>();
    // Leaves before the first change, so the vehicle does not end up with a new mesh and an old
    // material.
    if (!mesh || !look) return;
    if (MeshCollider* collider = vehicle.GetComponent<MeshCollider>()) {
        collider->SetSharedMesh(mesh->sharedMesh());
    }
    Transform* model = vehicle.transform().childCount() > 0 ? vehicle.transform().GetChild(0)
                                                            : &vehicle.transform();
    if (MeshHolder* filter = model->gameObject().GetComponent<MeshHolder>()) {
        filter->SetSharedMesh(mesh->sharedMesh());
    }
    if (MeshRenderer* renderer = model->gameObject().GetComponent<MeshRenderer>()) {
        // Takes the material the copy wears at this moment, so the copy must be in its own look,
        // as UpdateUI leaves an available character.
        renderer->SetSharedMaterial(look->sharedMaterial());
    }
    // A vehicle without children is its own model, and its scale is then left alone.
    if (model != &vehicle.transform()) {
        model->SetLocalScale(Vec3(PlayerController::ModelScale(index)));
    }
}

}  // namespace

void CharacterScroller::Awake() {
    ReplaceOlderInstance(lf::SceneInstance<CharacterScroller>(), *this, SceneLoads::EndWithScene);
}

void CharacterScroller::OnEnable() {
    // Nothing is built before Start, so an enable ahead of it does nothing; Start does the same
    // refresh itself.
    if (!currentCharacter) return;
    SettleOnCurrent();
    StartRotateCurrentCharacter();
    // A run may have made characters available since the screen was last open.
    UpdateCharacterVisibility();
    UpdateCharacterProgressUI();
    UpdateUI();
    UpdateButtonStates();
}

// Closing the screen ends a slide or a turn where it stands; finish it at once.
void CharacterScroller::SettleOnCurrent() {
    if (scrollerStyle == ScrollerStyle::Circle) {
        // A turn cut short leaves currentAngle somewhere on the way, so it is worked out again
        // from the index: on a ring of 8, character 2 belongs at a quarter turn.
        currentAngle = characterAngleSpace * static_cast<float>(CurrentIndex());
        LayOutRing();
        return;
    }
    LayOutRow();
}

// Every copy on its place of the row, the current one at the centre.
void CharacterScroller::LayOutRow() {
    const int c = CurrentIndex();
    for (const Ref<GameObject>& copy : listCharacter) {
        if (!copy) continue;
        Transform& tf = copy->transform();
        // Places are counted from the current copy: with a spacing of 3 and character 3 current,
        // character 5 stands 6 to the right of the centre and character 2 stands 3 to the left.
        const float x = localCentre_.x + characterSpace * static_cast<float>(IndexOf(*copy) - c);
        tf.SetLocalPosition({x, localCentre_.y, localCentre_.z});
        // A zero move changes no x; the call is there to set the scale and depth that belong to
        // the new place.
        MoveAndScale(tf, Vec3(0));
    }
}

void CharacterScroller::Start() {
    const CharacterManager& roster = *CharacterManager::Instance();
    const int n = static_cast<int>(roster.characters.size());
    if (n == 0) {
        Debug::LogWarning("The character carousel has no characters to show");
        return;
    }
    const int c = roster.CurrentRosterIndex();
    // The local centre has to be kept before the next line turns centerPoint into world space; the
    // layout code works in local positions, while Instantiate takes the world one.
    localCentre_ = centerPoint;
    centerPoint = transform().TransformPoint(centerPoint);
    if (characterScrollerCamera) {
        if (Camera* camera = characterScrollerCamera->GetComponent<Camera>()) {
            // The row is seen without perspective, the ring with it.
            camera->SetOrthographic(scrollerStyle == ScrollerStyle::Line);
        }
    }
    characterAngleSpace = 2 * kPi / static_cast<float>(n);
    currentAngle = characterAngleSpace * static_cast<float>(c);
    const int layer = LayerMask::Define(SHOWCASE_LAYER);
    for (int i = 0; i < n; ++i) {
        GameObject& copy = Instantiate(*roster.characters[static_cast<std::size_t>(i)], centerPoint,
                                       EulerRotation(originalRotation));
        // The number must be set before ShowLook, which finds the copy's own material through it.
        copy.GetComponent<Character>()->characterSequenceNumber = i;
        listCharacter.emplace_back(copy);
        copy.transform().SetLocalScale(originalScale);
        copy.transform().SetParent(&transform(), true);
        copy.SetLayer(layer);
        const MeshRenderer* look = copy.GetComponent<MeshRenderer>();
        // Saved before ShowLook can put the locked material on the copy. A copy without a renderer
        // adds a null, which keeps this list in step with listCharacter.
        ownMaterials_.push_back(look ? look->sharedMaterial() : nullptr);
        ShowLook(copy, CharacterManager::IsAvailable(i));
    }
    currentCharacter = listCharacter[static_cast<std::size_t>(c)];
    // Laid out as a slide leaves them, so a large model opens at its own scales too.
    if (scrollerStyle == ScrollerStyle::Line) {
        LayOutRow();
    } else {
        LayOutRing();
    }
    lastCurrentCharacter.reset();
    StartRotateCurrentCharacter();
    UpdateCharacterProgressUI();
    UpdateUI();
    UpdateButtonStates();
    // Equal again after the first refresh, so Update skips the three panel updates until a button
    // is pressed.
    lastCurrentCharacter = currentCharacter;
    if (nextButton) nextButton->onClick.Add(*this, &CharacterScroller::NextCharacter);
    if (previousButton) previousButton->onClick.Add(*this, &CharacterScroller::PreviousCharacter);
}

void CharacterScroller::Update() {
    if (!currentCharacter) return;
    if (totalCoins) totalCoins->text = std::to_string(Coins());
    // Asked on every frame, so the price goes away as soon as the character counts as owned,
    // whoever changed that.
    ShowPrice(!CharacterManager::Instance()->IsOwned(CurrentIndex()));
    // Set only at start-up and at presses (to the one before), so after the first press this
    // runs on every frame.
    if (currentCharacter != lastCurrentCharacter) {
        UpdateCharacterProgressUI();
        UpdateUI();
        UpdateButtonStates();
    }
}

void CharacterScroller::NextCharacter() {
    Step(1);
}

void CharacterScroller::PreviousCharacter() {
    Step(-1);
}

void CharacterScroller::Step(int offset) {
    if (!currentCharacter) return;
    if (messageText) messageText->text.clear();
    lastCurrentCharacter = currentCharacter;
    const int n = static_cast<int>(listCharacter.size());
    // Adding n keeps the left side of % from going negative: with 5 characters, a step of -1 from
    // 0 gives (0 + 5 - 1) % 5 = 4. The ends therefore wrap here, although UpdateButtonStates
    // switches the buttons off there.
    const int index = (CurrentIndex() + n + offset) % n;
    currentCharacter = listCharacter[static_cast<std::size_t>(index)];
    if (scrollerStyle == ScrollerStyle::Line) {
        // One slide at a time, measured from where the row stands now: a press during a slide
        // takes over the rest of its way.
        StopCoroutine(slide_);
        // The signed way the new copy still has to go: with the centre at 0 and the copy at 3, the
        // row moves by -3.
        slide_ = StartCoroutine(
            SnapAndRotate(localCentre_.x - currentCharacter->transform().localPosition().x));
        return;
    }
    // The start is read before currentAngle is overwritten, because the coroutine takes its target
    // from currentAngle. During a turn this is the angle reached so far, so a new press goes on
    // from there without a jump.
    const float from = currentAngle;
    currentAngle = characterAngleSpace * static_cast<float>(index);
    StopCoroutine(ringTurn_);
    ringTurn_ = StartCoroutine(SnapAndRotateCircleVer(from));
}

void CharacterScroller::StartRotateCurrentCharacter() {
    // The old spin must end first: two of them on one copy would turn it at double speed, and one
    // left on another copy would keep that one turning.
    StopCoroutine(spin_);
    isCurrentCharacterRotating = false;
    spin_ = StartCoroutine(CRRotateCharacter(currentCharacter->transform()));
    isCurrentCharacterRotating = true;
}

Sequence CharacterScroller::CRRotateCharacter(Ref<Transform> target) {
    // Ends by itself once the target is gone; otherwise it runs until spin_ is stopped.
    while (target) {
        target->Rotate(kUp, rotateSpeed * Time::deltaTime(), Space::Self);
        co_await NextFrame();
    }
}

Sequence CharacterScroller::SnapAndRotate(float d) {
    const float distance = std::abs(d);
    const float speed = distance / snapTime;
    // A distance of zero would divide by zero here; with it the loop is skipped and only the final
    // layout runs.
    const float sign = distance > 0 ? d / distance : 0;
    float moved = 0;
    PlayTick();
    while (std::abs(moved) < distance) {
        const float r = std::abs(distance - std::abs(moved));
        // Steps at constant speed but no further than what is left: 3 units in 0.3 s is 10 per
        // second, about 0.17 a frame at 60 frames per second, and with 0.1 left the step is cut to
        // 0.1.
        const float step = std::clamp(sign * speed * Time::deltaTime(), -r, r);
        for (const Ref<GameObject>& copy : listCharacter) {
            if (copy) MoveAndScale(copy->transform(), Vec3(step, 0, 0));
        }
        moved += step;
        co_await NextFrame();
    }
    // Puts the copies on their exact places, which removes the rounding gathered over the steps.
    LayOutRow();
    HandOverSpin();
}

Sequence CharacterScroller::SnapAndRotateCircleVer(float fromAngle) {
    const float target = currentAngle;
    PlayTick();
    for (float elapsed = 0; elapsed < snapTime;) {
        elapsed += Time::deltaTime();
        currentAngle = Lerp(fromAngle, target, elapsed / snapTime);
        LayOutRing();
        co_await NextFrame();
    }
    // The last frame usually overshoots snapTime, so the exact angle is set here. With a snapTime
    // of 0 the loop is skipped and the ring jumps straight to it.
    currentAngle = target;
    LayOutRing();
    HandOverSpin();
}

// Called once the movement is over, so the previous character goes on spinning until the new one
// has arrived. In a roster of one, a step leads back to the same copy and its running spin is left
// alone.
void CharacterScroller::HandOverSpin() {
    if (currentCharacter != lastCurrentCharacter || !isCurrentCharacterRotating) {
        StartRotateCurrentCharacter();
    }
}

void CharacterScroller::LayOutRing() {
    for (const Ref<GameObject>& copy : listCharacter) {
        if (copy) MoveAndScaleCircleVer(copy->transform(), Vec3(0), IndexOf(*copy));
    }
}

void CharacterScroller::MoveAndScale(Transform& tf, Vec3 moveVector) {
    tf.SetLocalPosition(tf.localPosition() + moveVector);
    const bool alt = IndexOf(tf.gameObject()) > kLastFullScaleCharacter;
    const float minS = alt ? minScaleAlt : minScale;
    const float maxS = alt ? maxScaleAlt : maxScale;
    // Read again after the move, since scale and depth follow from the new distance to the centre.
    const Vec3 position = tf.localPosition();
    const float dx = std::abs(position.x - localCentre_.x);
    const float half = characterSpace * 0.5f;
    if (dx < half) {
        // Falls from 1 at the centre to 0 half a spacing away. With spacing 3, a copy 0.75 off
        // gets 0.5: scale 1.25 between 1 and 1.5, and 1 unit forward out of 2. Midway between two
        // places both neighbours are at their smallest.
        const float f = Clamp01(1 - dx / half);
        tf.SetLocalScale((minS + (maxS - minS) * f) * originalScale);
        tf.SetLocalPosition({position.x, position.y, localCentre_.z + f * moveForwardAmount});
    } else {
        tf.SetLocalScale(minS * originalScale);
        tf.SetLocalPosition({position.x, position.y, localCentre_.z});
    }
}

void CharacterScroller::MoveAndScaleCircleVer(Transform& tf, Vec3, int index) {
    tf.SetLocalPosition(RingPosition(index));
    const Vec3 outward = tf.localPosition() - localCentre_;
    const float length = glm::length(outward);
    // The angle between the copy and the front of the ring, which lies towards -z. The clamp is
    // needed because rounding can push the dot product just past 1, where acos gives NaN; a copy
    // right at the centre counts as being in front.
    const float a =
        length > 0.00001f ? std::acos(Clamp(glm::dot(outward / length, Vec3(0, 0, -1)), -1, 1)) : 0;
    const bool alt = index > kLastFullScaleCharacter;
    const float minS = alt ? minScaleAlt : minScale;
    const float maxS = alt ? maxScaleAlt : maxScale;
    const float half = characterAngleSpace * 0.5f;
    // The same falloff as in the row, measured in angle: on a ring of 8 the step is 45 degrees, so
    // a copy 11.25 degrees off the front is halfway between the two scales.
    const float factor = a < half ? minS + (maxS - minS) * Clamp01(1 - a / half) : minS;
    tf.SetLocalScale(factor * originalScale);
}

Vec3 CharacterScroller::RingPosition(int index) const {
    const float radius = characterScrollerRadius;
    // Zero for the character in front, and growing with the index towards +x. On a ring of 4 with
    // character 1 in front, character 2 is a quarter turn on and stands one radius to the right,
    // level with the centre.
    const float theta = characterAngleSpace * static_cast<float>(index) - currentAngle;
    return {localCentre_.x + radius * std::sin(theta), localCentre_.y,
            localCentre_.z - radius * std::cos(theta)};
}

// Cards count only towards a purchase: an owned character (the first, a free or a bought one)
// shows none, and hides the card's picture with its count.
void CharacterScroller::UpdateCharacterProgressUI() {
    if (!characterProgressText) return;
    const int i = CurrentIndex();
    const bool forSale = !CharacterManager::Instance()->IsOwned(i);
    SetShown(characterProgressText, forSale);
    if (!forSale) {
        characterProgressText->text.clear();
        return;
    }
    const CharacterProgress& progress = CurrentProgress();
    characterProgressText->text =
        std::to_string(progress.cardsAchieved) + "/" + std::to_string(progress.cardsTarget);
}

void CharacterScroller::UpdateUI() {
    const int i = CurrentIndex();
    CharacterManager& roster = *CharacterManager::Instance();
    if (characterNameText) characterNameText->text = Upper(CurrentRecord().characterName);
    UpdateOwnership();
    UpdateHint();
    ShowPrice(!roster.IsOwned(i));
    // Availability is asked before ownership, because a free character counts as owned before it
    // has been reached; it must still show the lock and not the select button.
    if (!CharacterManager::IsAvailable(i)) {
        ShowLook(*currentCharacter, false);
        SetShown(selectButon, false);
        SetShown(unlockButton, false);
        SetShown(lockButton, true);
        return;
    }
    ShowLook(*currentCharacter, true);
    if (roster.IsOwned(i)) {
        SetShown(selectButon, true);
        SetShown(unlockButton, false);
        SetShown(lockButton, false);
        return;
    }
    const CharacterProgress& progress = CurrentProgress();
    const bool buyable = roster.IsBuyable(i, progress.cardsAchieved, progress.cardsTarget);
    SetShown(selectButon, false);
    SetShown(unlockButton, buyable);
    // An available character that cannot be paid for yet keeps the lock button, in place of the
    // unlock button.
    SetShown(lockButton, !buyable);
}

void CharacterScroller::UpdateButtonStates() {
    const int n = static_cast<int>(listCharacter.size());
    const int i = CurrentIndex();
    const int next = (i + 1) % n;
    const int previous = (i + n - 1) % n;
    // Character 0 is available without being in the unlocked list, so it is let through by its
    // index. At either end the outward button is off, which keeps the player from wrapping round.
    SetInteractable(previousButton,
                    i != 0 && (previous == 0 || CharacterManager::IsInUnlockedList(previous)));
    SetInteractable(nextButton,
                    i != n - 1 && (next == 0 || CharacterManager::IsInUnlockedList(next)));
}

void CharacterScroller::UpdateCharacterVisibility() {
    for (const Ref<GameObject>& copy : listCharacter) {
        if (copy) ShowLook(*copy, CharacterManager::IsAvailable(IndexOf(*copy)));
    }
}

void CharacterScroller::ShowLook(GameObject& copy, bool available) {
    MeshRenderer* look = copy.GetComponent<MeshRenderer>();
    // Without a locked material or a renderer there is no way to show the locked look, so
    // availability decides whether the copy is active at all.
    if (!lockedMaterial || !look) {
        copy.SetActive(available);
        return;
    }
    copy.SetActive(true);
    const std::size_t index = static_cast<std::size_t>(IndexOf(copy));
    look->SetSharedMaterial(available ? ownMaterials_[index] : lockedMaterial);
}

// An owned character says so, and whether it is the one you drive; one for sale shows its
// price and cards instead.
void CharacterScroller::UpdateOwnership() {
    if (!ownedText) return;
    const int i = CurrentIndex();
    CharacterManager& roster = *CharacterManager::Instance();
    const bool owned = roster.IsOwned(i);
    SetShown(ownedText, owned);
    if (!owned) return;
    // The order matters: an owned character that is not available can only be a free one, so that
    // case comes first; after it the stored choice is told apart from the rest.
    ownedText->text = !CharacterManager::IsAvailable(i)   ? kFree
                      : roster.SavedCharacterIndex() == i ? kDriven
                                                          : kOwned;
}

// Names the first character that is not available yet: the shown one, else the next.
void CharacterScroller::UpdateHint() {
    if (!nextCharacterHint) return;
    const int i = CurrentIndex();
    const int n = static_cast<int>(listCharacter.size());
    // With character 3 shown and available but 4 not, this gives 4; if both are available, or 3 is
    // the last, it gives -1 and the hint is hidden.
    const int locked = !CharacterManager::IsAvailable(i)                    ? i
                       : i + 1 < n && !CharacterManager::IsAvailable(i + 1) ? i + 1
                                                                            : -1;
    SetShown(nextCharacterHint, locked >= 0);
    // The text is rebuilt only for a different character. hintIndex_ survives hiding, so a hint
    // shown again for the same one still has the right text.
    if (locked < 0 || locked == hintIndex_) return;
    hintIndex_ = locked;
    const Character& record =
        *listCharacter[static_cast<std::size_t>(locked)]->GetComponent<Character>();
    nextCharacterHint->text =
        "Reach " + Upper(record.characterName) + " in a run: fill the booster bar";
}

void CharacterScroller::UnlockCharacter() {
    if (!currentCharacter) return;
    {
        // Paid for and owned in one write, so an end in between leaves neither half.
        PrefsGroup purchase;
        // A refused purchase leaves here, before the unlocked list, the buttons or the sound are
        // touched.
        if (!CurrentRecord().Unlock()) return;
        CharacterManager::AddToUnlockedList(CurrentIndex());
    }
    SetShown(unlockButton, false);
    SetShown(selectButon, true);
    PlayEffect(&Tarvo::SoundManager::unlock);
    currentCharacter->SetActive(true);
    UpdateCharacterVisibility();
    UpdateCharacterProgressUI();
    UpdateUI();
    UpdateButtonStates();
}

void CharacterScroller::SelectCharacter() {
    if (!currentCharacter) return;
    const int i = CurrentIndex();
    CharacterManager& roster = *CharacterManager::Instance();
    // The first call changes the character for the current session, the second stores it for later
    // ones.
    roster.SetCurrentCharacterIndex(i);
    roster.SetSavedCharacterIndex(i);
    // Without a run or a vehicle the choice is still stored; only the change of model is skipped.
    if (const GameManager* run = GameManager::Instance(); run && run->playerController) {
        ShowOnVehicle(*run->playerController, *currentCharacter, i);
    }
    Debug::Log("Replace Mesh here");
    // Has to follow the save, since it compares the shown character with the stored choice.
    UpdateOwnership();
}

void CharacterScroller::ShowUnlockRequirementsMessage() {
    // One message at a time: presses are ignored until the last one has shrunk away again.
    if (isMessageShowing || !currentCharacter || !messageText) return;
    const CharacterProgress& progress = CurrentProgress();
    const bool coinsShort = Coins() < CurrentRecord().price;
    const bool cardsShort = progress.cardsAchieved < progress.cardsTarget;
    // Nothing is lacking, so an old text is cleared and no message starts.
    if (!coinsShort && !cardsShort) {
        messageText->text.clear();
        return;
    }
    // At a price of 500 with 300 coins and 4 of 4 cards, only the coins are named.
    messageText->text = coinsShort && cardsShort ? "Coins and cards aren't enough"
                        : coinsShort             ? "Coins aren't enough"
                                                 : "Cards aren't enough";
    // Set before the tween starts and cleared at the end of HideMessage, about 0.3 + 2 + 0.3 = 2.6
    // seconds later with the default durations.
    isMessageShowing = true;
    messageText->transform().SetLocalScale(Vec3(0));
    // The callbacks may run after the carousel is gone, so they hold a Ref and test it instead of
    // capturing this.
    Ref<CharacterScroller> self = *this;
    Tween::ScaleUniform(*messageText, 1, messagePopDuration)
        .SetEase(Ease::OutBack)
        .OnComplete([self] {
            if (!self) return;
            Tween::DelayedCall(
                self->messageCooldown,
                [self] {
                    if (self) self->HideMessage();
                },
                true);
        });
}

void CharacterScroller::HideMessage() {
    if (!messageText) {
        // With no text left to shrink, no tween would clear the flag, and it would block later
        // messages.
        isMessageShowing = false;
        return;
    }
    Ref<CharacterScroller> self = *this;
    Tween::ScaleUniform(*messageText, 0, messagePopDuration)
        .SetEase(Ease::InBack)
        .OnComplete([self] {
            // Cleared only after the shrink, so a new message cannot start growing while this one
            // is still closing.
            if (self) self->isMessageShowing = false;
        });
}

void CharacterScroller::ShowPrice(bool shown) {
    SetShown(priceText, shown);
    SetShown(priceImg, shown);
    if (shown && priceText) priceText->text = std::to_string(CurrentRecord().price);
}

void CharacterScroller::PlayTick() {
    PlayEffect(&Tarvo::SoundManager::tick);
}

// Equals the copy's position in listCharacter, because Start numbers the copies in the order it
// adds them.
int CharacterScroller::IndexOf(const GameObject& copy) const {
    return copy.GetComponent<Character>()->characterSequenceNumber;
}

// Needs a current character; the public entry points that lead here while the screen may be empty
// check for it first.
int CharacterScroller::CurrentIndex() const {
    return IndexOf(*currentCharacter);
}

// This is the component on the showcase copy, not the record CharacterManager keeps;
// UnlockCharacter makes its purchase through it.
Character& CharacterScroller::CurrentRecord() const {
    return *currentCharacter->GetComponent<Character>();
}

// Indexes without a range check, so the progress manager must be in the scene with a record for
// each roster index.
CharacterProgress& CharacterScroller::CurrentProgress() const {
    return CharacterProgressManager::Instance()
        ->characters[static_cast<std::size_t>(CurrentIndex())];
}
