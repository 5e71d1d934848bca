/*
 * Checks how the store screen turns the purchaser's coin packs into rows of its product list. The
 * fixture prepares the sound service, a row template and the list, and hands the last two to the
 * controller. A test then adds a purchaser, or leaves it out, and runs frames, during which the
 * rows appear. The rows are inspected through their child paths, and their buttons are clicked
 * directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/SoundManager.h"
#include "support/Harness.h"
#include "ui/InAppPurchaser.h"
#include "ui/StoreUIController.h"

namespace {

using lf::GameObject;
using lf::Transform;
using lf::Vec3;

// Gives a readable marker when the path leads nowhere, so the comparison fails with a message
// instead of a null access. An object that is found must carry a Text.
std::string TextAt(const Transform& row, const char* path) {
    const Transform* child = row.Find(path);
    return child ? child->gameObject().GetComponent<lf::Text>()->text : "<missing>";
}

// Members are initialised in declaration order, so the harness exists before the list and the
// store are created, and the constructor body wires them last.
struct StoreFixture : ::testing::Test {
    // The sound service with a one-second click and no music.
    StoreFixture() {
        GameObject& object = GameObject::Create("Sound");
        sound = &object.AddComponent<Tarvo::SoundManager>();
        sound->bgmSource =
            &GameObject::Create("Music", object.transform()).AddComponent<lf::AudioSource>();
        sound->sfxSource =
            &GameObject::Create("Effects", object.transform()).AddComponent<lf::AudioSource>();
        // 1000 samples at 1000 a second, so the sound is still playing when the click test counts
        // it.
        sound->button.clip = lf::synth::MakeClip("button", std::vector<float>(1000), 1000);
        // The list is moved and scaled to differ from the row's pose; at the origin and full
        // scale, local and world coordinates would agree and the row test could not tell them
        // apart.
        productList.transform().SetPosition({10, 0, 0});
        productList.transform().SetLocalScale(Vec3(0.5f));
        store.coinPackPrefab = &row;
        store.productList = &productList.transform();
    }

    // Called before the first frame runs, so the packs are there when the rows are made.
    void AddPurchaser(std::vector<Tarvo::CoinPack> packs) {
        GameObject::Create("Purchaser").AddComponent<Tarvo::InAppPurchaser>().coinPacks =
            std::move(packs);
    }

    // A row as the scene draws it, at its own pose and scale, its button already bound.
    lf::Template row{
        "CoinPack", [this](GameObject& root) {
            root.transform().SetPosition({4, 1, 0});
            root.transform().SetLocalScale(Vec3(2));
            GameObject::Create("CoinValue", root.transform()).AddComponent<lf::Text>("0");
            GameObject& button = GameObject::Create("Button", root.transform());
            button.AddComponent<lf::RectTransform>();
            // Counts the clicks that reach the action bound in the template. The click test
            // expects 0, so a made row must not run it.
            button.AddComponent<lf::Button>().onClick.Add([this] { ++templateActions; });
            GameObject::Create("PriceString", button.transform()).AddComponent<lf::Text>("$");
        }};
    int templateActions = 0;
    lf::testing::Harness harness{1, 0.05, true};
    Tarvo::SoundManager* sound = nullptr;
    GameObject& productList = GameObject::Create("ProductList");
    Tarvo::StoreUIController& store =
        GameObject::Create("Store").AddComponent<Tarvo::StoreUIController>();
};

TEST_F(StoreFixture, MakesOneRowPerCoinPackInOrderUnderTheListAtFullSize) {
    AddPurchaser({{"small", "$0.99", 100}, {"medium", "$4.99", 550}, {"large", "$9.99", 1200}});
    harness.Frames(1);
    const Transform& list = productList.transform();
    ASSERT_EQ(list.childCount(), 3);
    const std::vector<std::string> coins = {"100", "550", "1200"};
    const std::vector<std::string> prices = {"$0.99", "$4.99", "$9.99"};
    for (int i = 0; i < 3; ++i) {
        const Transform& made = *list.GetChild(i);
        EXPECT_EQ(TextAt(made, "CoinValue"), coins[i]) << i;
        EXPECT_EQ(TextAt(made, "Button/PriceString"), prices[i]) << i;
        // Relative to the list: the template's own scale of 2 must not survive.
        EXPECT_EQ(made.localScale(), Vec3(1)) << i;
        // Had the template's position been taken as local to the list, x would be 10 + 0.5 * 4 =
        // 12 and y would be 0.5 * 1 = 0.5.
        const Vec3 position = made.position();
        EXPECT_NEAR(position.x, 4, 1e-4f) << i << ": the world pose is kept";
        EXPECT_NEAR(position.y, 1, 1e-4f) << i;
    }
    harness.Frames(5);
    EXPECT_EQ(list.childCount(), 3) << "rows are made once";
}

TEST_F(StoreFixture, ARowsButtonPlaysTheClickSoundAndNothingElse) {
    AddPurchaser({{"small", "$0.99", 100}});
    harness.Frames(1);
    // The path starts at the list and uses the name a made row gets: the template's name with
    // "(Clone)" added.
    auto* button = productList.transform().Find("CoinPack(Clone)/Button");
    ASSERT_NE(button, nullptr);
    button->gameObject().GetComponent<lf::Button>()->Click();
    EXPECT_EQ(sound->button.simultaneousPlayCount, 1);
    EXPECT_EQ(sound->sfxSource->oneShotsPlaying(), 1);
    EXPECT_EQ(templateActions, 0) << "the click sound is the button's only action";
}

TEST_F(StoreFixture, WithoutPurchaseSettingsTheListStaysEmpty) {
    // The store must get through its frames with no purchaser in the scene.
    harness.Frames(3);
    EXPECT_EQ(productList.transform().childCount(), 0);
}

}  // namespace
