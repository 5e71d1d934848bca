/*
 * Builds a complete character screen for a test from a handful of stored values. The constructor
 * writes the preferences, makes one template per character and then loads a scene in which the
 * wallet, sounds, roster and cards exist before the carousel that works with them. Tests
 * afterwards drive the carousel through the accessors and the harness clock. The roster keeps
 * pointers into `models`, so that vector must neither grow nor go away while the scene lives.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "actors/CoinManager.h"
#include "characters/Character.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterProgressManager.h"
#include "characters/CharacterScroller.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/SoundManager.h"
#include "support/Harness.h"

namespace chartest {

// A small roster with its cards, a wallet, the sound service and, unless left out, the carousel
// with a panel of plain elements. The stores are written before the scene is built, so every
// behaviour starts from them. Characters: 0 "Starter" (40 coins, not free), 1 "Gift" (free,
// 4 cards), 2 "Cheap" (100 coins, 3 cards), 3 "Dear" (250 coins, 5 cards), and as many "Extra"
// ones (10 coins, 1 card) as asked.
struct ShowcaseScene {
    // Tests fill this with designated initialisers, which must follow the order of the fields, so
    // moving a field breaks the callers that name it.
    struct Stores {
        int coins = 0;
        int current = 0;
        std::string unlocked = "0";
        std::vector<int> cards = {};  // per character
        int characters = 4;
        int firstCharacter = 0;   // "FirstInstantiatedCharacterIndex"
        const char* bought = "";  // the name of a character bought already
        bool carousel = true;
        ScrollerStyle style = ScrollerStyle::Line;
    };

    // The harness steps at 1/30 s, so three frames make 0.1 s. It is built before the body runs,
    // and the preferences are written after it.
    explicit ShowcaseScene(const Stores& stores) : harness(1, 1.0 / 30.0, true) {
        using lf::Preferences;
        Preferences::SetInt(Tarvo::CoinManager::PPK_COINS, stores.coins);
        Preferences::SetInt(CharacterManager::CURRENT_CHARACTER_KEY, stores.current);
        Preferences::SetString(CharacterManager::UNLOCKED_CHARACTERS_KEY, stores.unlocked);
        Preferences::SetInt(CharacterProgressManager::FIRST_CHARACTER_KEY, stores.firstCharacter);
        if (*stores.bought) Preferences::SetInt(stores.bought, 1);
        // A list shorter than the roster leaves the remaining characters without a stored count.
        // {0, 0, 3} writes 3 under \"Char_2_CardsAchieved\".
        for (std::size_t i = 0; i < stores.cards.size(); ++i) {
            Preferences::SetInt("Char_" + std::to_string(i) + "_CardsAchieved", stores.cards[i]);
        }
        const int targets[] = {0, 4, 3, 5};
        for (int i = 0; i < stores.characters; ++i) {
            // The name and price tables hold four entries, so later characters get generated
            // values: index 4 becomes \"Extra4\" for 10 coins. Only index 1 is free.
            models.push_back(i < 4 ? Model(kNames[i], kPrices[i], i == 1)
                                   : Model(("Extra" + std::to_string(i)).c_str(), 10, false));
        }
        // The builder captures the argument and a local array by reference, so it has to run
        // before the constructor returns.
        harness.LoadScene("Showcase", [this, &stores, &targets] {
            lf::GameObject::Create("Wallet").AddComponent<Tarvo::CoinManager>();
            CreateSounds();
            roster = &lf::GameObject::Create("Roster").AddComponent<CharacterManager>();
            // The loop variable must be a reference: the address of a copy would dangle after the
            // step.
            for (const lf::Template& model : models) roster->characters.push_back(&model);
            cards = &lf::GameObject::Create("Cards").AddComponent<CharacterProgressManager>();
            for (int i = 0; i < stores.characters; ++i) {
                cards->characters.push_back({.cardsTarget = i < 4 ? targets[i] : 1});
            }
            if (stores.carousel) CreateCarousel(stores.style);
        });
    }

    // Captures by value because the template builds its objects later, when a temporary name
    // passed in no longer exists.
    static lf::Template Model(const std::string& name, int price, bool isFree) {
        return lf::Template(name, [=](lf::GameObject& root) {
            root.AddComponent<lf::MeshRenderer>(OwnLook());
            root.AddComponent<Character>(name, price, isFree);
        });
    }
    // Every model's own material, and the carousel's look of one not available yet.
    static const std::shared_ptr<lf::Material>& OwnLook() {
        // A function-local static gives all models the same material object, which comparisons by
        // pointer rely on.
        static const auto own = lf::Material::Create("Own");
        return own;
    }
    static const std::shared_ptr<lf::Material>& LockedLook() {
        static const auto locked = lf::Material::Create("Locked", lf::kBlack);
        return locked;
    }
    // Compares material pointers, not colours, so another black material wouldn't count as locked.
    // Needs a scene with a carousel.
    bool LooksLocked(int index) {
        const lf::GameObject& copy = *scroller->copies()[static_cast<std::size_t>(index)];
        return copy.GetComponent<lf::MeshRenderer>()->sharedMaterial() == LockedLook();
    }

    CharacterScroller& carousel() { return *scroller; }
    // Reads the number from the Character on the copy in the centre. Model() doesn't set it, so
    // this also relies on the numbering given when the roster is set up.
    int CurrentIndex() {
        return scroller->current()->GetComponent<Character>()->characterSequenceNumber;
    }
    // Looks at the button's own active flag, so a closed parent screen doesn't make it count as
    // hidden.
    static bool Shown(const lf::Ref<lf::Button>& button) {
        return button->gameObject().activeSelf();
    }
    Tarvo::SoundManager& sounds() { return *Tarvo::SoundManager::Instance(); }

    static constexpr const char* kNames[] = {"Starter", "Gift", "Cheap", "Dear"};
    // The free character still has a price of 500, so a panel that overlooked the free flag would
    // show it.
    static constexpr int kPrices[] = {40, 500, 100, 250};

    // Declared before the harness, so it is destroyed after it and the roster's pointers stay
    // valid while the scene is torn down.
    std::vector<lf::Template> models;
    lf::testing::Harness harness;
    CharacterManager* roster = nullptr;
    CharacterProgressManager* cards = nullptr;
    // Stays null when the scene is built without a carousel; carousel(), CurrentIndex() and
    // LooksLocked() must not be called then.
    CharacterScroller* scroller = nullptr;

  private:
    // Gives each of the four channels a source on its own child object, so they don't share one.
    void CreateSounds() {
        lf::GameObject& object = lf::GameObject::Create("Sounds");
        Tarvo::SoundManager& sound = object.AddComponent<Tarvo::SoundManager>();
        for (lf::Ref<lf::AudioSource>* source :
             {&sound.bgmSource, &sound.sfxSource, &sound.specialSfxSource, &sound.motorSource}) {
            *source = lf::GameObject::Create("Source", object.transform())
                          .AddComponent<lf::AudioSource>();
        }
    }
    template <class T>
    T& Element(const char* name) {
        lf::GameObject& object = lf::GameObject::Create(name);
        object.AddComponent<lf::RectTransform>();
        return object.AddComponent<T>();
    }
    // The references are filled after AddComponent, so the scroller can't use them while it is
    // being constructed.
    void CreateCarousel(ScrollerStyle style) {
        scroller = &lf::GameObject::Create("Carousel").AddComponent<CharacterScroller>();
        scroller->scrollerStyle = style;
        scroller->totalCoins = Element<lf::Text>("Coins");
        scroller->priceText = Element<lf::Text>("Price");
        scroller->priceImg = Element<lf::Image>("PriceIcon");
        scroller->characterProgressText = Element<lf::Text>("Cards");
        scroller->messageText = Element<lf::Text>("Message");
        scroller->characterNameText = Element<lf::Text>("Name");
        scroller->ownedText = Element<lf::Text>("Owned");
        scroller->nextCharacterHint = Element<lf::Text>("Hint");
        scroller->lockedMaterial = LockedLook();
        scroller->selectButon = Element<lf::Button>("Choose");
        scroller->unlockButton = Element<lf::Button>("Buy");
        scroller->lockButton = Element<lf::Button>("Locked");
        scroller->nextButton = Element<lf::Button>("Next");
        scroller->previousButton = Element<lf::Button>("Previous");
        // Only these three buttons are wired here. The next and previous buttons respond to clicks
        // in the tests without it, so the scroller attaches them itself, and wiring them here too
        // would move two steps per click.
        scroller->selectButon->onClick.Add(*scroller, &CharacterScroller::SelectCharacter);
        scroller->unlockButton->onClick.Add(*scroller, &CharacterScroller::UnlockCharacter);
        scroller->lockButton->onClick.Add(*scroller,
                                          &CharacterScroller::ShowUnlockRequirementsMessage);
    }
};

}  // namespace chartest
