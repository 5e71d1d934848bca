/*
 * Supplies what a UIManager needs around it when no real scene is loaded. PromisedServices fills
 * in the singletons that are absent at the moment it is built, so a test that wants its own score,
 * wallet or run controller makes it earlier. ScreenElements creates a UIManager, points its fields
 * at new objects and files each object under its field's name. Tests then drive the controller
 * through `screens` and read or preset the results by that name.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "actors/CoinManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "run/GameManager.h"
#include "run/ScoreManager.h"
#include "ui/UIManager.h"

namespace uitest {

// What a scene promises the screens, each made unless the test made its own first: the score,
// the wallet and a run controller, which stays in Prepare (it is not started: no road).
struct PromisedServices {
    // Instance() is asked once, here. A service the test adds afterwards goes unnoticed and would
    // stand beside the one made below.
    PromisedServices() {
        if (!Tarvo::ScoreManager::Instance()) {
            lf::GameObject::Create("ScoreManager").AddComponent<Tarvo::ScoreManager>();
        }
        if (!Tarvo::CoinManager::Instance()) {
            lf::GameObject::Create("CoinManager").AddComponent<Tarvo::CoinManager>();
        }
        if (!GameManager::Instance()) {
            // Disabled straight after creation, before a frame can start it. Instance() still has
            // to find it for the screens.
            lf::GameObject::Create("GameManager").AddComponent<GameManager>().SetEnabled(false);
        }
    }
};

// A screens controller whose every element is a plain object of its own (texts carry a Text,
// bars a Slider), so a test can read each element's state by the field's name.
struct ScreenElements {
    UIManager& screens;
    // In order of creation. The pointers do not own their objects, so an entry is good only while
    // its object lives.
    std::vector<std::pair<std::string, lf::GameObject*>> all;

    // The UIManager's own object is not put into `all`, so ShowAll(false) never switches off the
    // controller under test.
    ScreenElements() : screens(lf::GameObject::Create("UIManager").AddComponent<UIManager>()) {
        Element("mainCanvas", screens.mainCanvas);
        Element("characterSelectionUI", screens.characterSelectionUI);
        Element("header", screens.header);
        Element("title", screens.title);
        screens.score = TextElement("score");
        screens.bestScore = TextElement("bestScore");
        screens.coinText = TextElement("coinText");
        Element("newBestScore", screens.newBestScore);
        Element("playBtn", screens.playBtn);
        Element("restartBtn", screens.restartBtn);
        Element("menuButtons", screens.menuButtons);
        Element("dailyRewardBtn", screens.dailyRewardBtn);
        screens.dailyRewardBtnText = TextElement("dailyRewardBtnText");
        Element("rewardUI", screens.rewardUI);
        Element("settingsUI", screens.settingsUI);
        Element("soundOnBtn", screens.soundOnBtn);
        Element("soundOffBtn", screens.soundOffBtn);
        Element("musicOnBtn", screens.musicOnBtn);
        Element("musicOffBtn", screens.musicOffBtn);
        Element("smoothMotionOnBtn", screens.smoothMotionOnBtn);
        Element("smoothMotionOffBtn", screens.smoothMotionOffBtn);
        Element("tutorial", screens.tutorial);
        Element("swipeLR", screens.swipeLR);
        Element("swipeUp", screens.swipeUp);
        Element("velocityBoard", screens.velocityBoard);
        screens.velocityText = TextElement("velocityText");
        Element("velocityNote", screens.velocityNote);
        Element("watchRewardedAdBtn", screens.watchRewardedAdBtn);
        Element("storeUI", screens.storeUI);
        Element("shareUI", screens.shareUI);
        screens.scoreSlider = BarElement("scoreSlider");
        screens.boosterCountText = TextElement("boosterCountText");
        Element("card", screens.card);
        Element("finalCard", screens.finalCard);
        screens.boosterCountText1 = TextElement("boosterCountText1");
        screens.BOOSTERMESSAGE = TextElement("BOOSTERMESSAGE");
        screens.shopvisit = TextElement("shopvisit");
        Element("runCoins", screens.runCoins);
        screens.runCoinsText = TextElement("runCoinsText");
        screens.cardsForCarsText = TextElement("cardsForCarsText");
        Element("revive", screens.revive);
        screens.maxspeed = BarElement("maxspeed");
        Element("boostText", screens.boostText);
        Element("rocket", screens.rocket);
        Element("bullet", screens.bullet);
    }

    // A linear search by exact field name. An unknown name throws instead of returning null, so a
    // misspelt element stops the test at once.
    lf::GameObject& operator[](const std::string& name) const {
        for (const auto& [field, object] : all) {
            if (field == name) return *object;
        }
        throw std::out_of_range(name);
    }
    bool Shown(const std::string& name) const { return (*this)[name].activeSelf(); }
    // Gives every element the same known state, so that a later difference must come from the
    // screen operation.
    void ShowAll(bool shown) const {
        for (const auto& [field, object] : all) object->SetActive(shown);
    }

  private:
    // Every helper below goes through here, which is how each element gets both its RectTransform
    // and its entry in `all`.
    lf::GameObject& Make(const std::string& name) {
        lf::GameObject& object = lf::GameObject::Create(name);
        object.AddComponent<lf::RectTransform>();
        all.emplace_back(name, &object);
        return object;
    }
    // For fields that refer to an object. Text and slider fields refer to a component, so those
    // helpers return it for the caller to assign.
    void Element(const std::string& name, lf::Ref<lf::GameObject>& field) { field = Make(name); }
    lf::Text& TextElement(const std::string& name) {
        // The starting wording lets a test tell an untouched text from one the screens have
        // written.
        return Make(name).AddComponent<lf::Text>("scene text");
    }
    lf::Slider& BarElement(const std::string& name) {
        return Make(name).AddComponent<lf::Slider>();
    }
};

}  // namespace uitest
