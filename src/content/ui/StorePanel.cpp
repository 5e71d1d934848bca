/*
 * Builds the store panel: a backdrop and a card with a heading, an empty list, a note and a close
 * button. The list gets no rows here; the StoreUIController on the panel's root receives the row
 * template and the list's transform. The packs themselves sit in an InAppPurchaser on an object of
 * its own, made before the panel.
 */
#include "content/Palette.h"
#include "content/ui/Screens.h"
#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColumnLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/InAppPurchaser.h"
#include "ui/StoreUIController.h"
#include "ui/UIManager.h"

using namespace lf;
namespace pal = content::palette;

namespace content::ui {

namespace {

constexpr Vec2 kRowSize{780, 150};

// A coin pack's row: its coins on the left, its price on a button on the right.
void BuildCoinPackRow(GameObject& row) {
    Transform& root = row.transform();
    RectTransform& rect = row.AddComponent<RectTransform>();
    rect.sizeDelta = kRowSize;
    Image& backing = row.AddComponent<Image>();
    backing.color = pal::kBacking;
    backing.raycastTarget = false;
    const auto [icon, value, price] = Row(Centred({kRowSize.x, 110}), {64, 340, 260}, 24);
    CoinIcon(root, icon.anchor, icon.position, 64);
    Text& coins = Label("CoinValue", root, value, "0", 64);
    coins.alignment = TextAlign::MiddleLeft;
    coins.shrinkToFit = true;
    RectTransform& button = Group("Button", root, price);
    // Put together by hand and not by TextButton, so it has no edge and no click sound, and its
    // onClick starts without a listener.
    Image& face = button.gameObject().AddComponent<Image>();
    face.color = pal::kQuiet;
    button.gameObject().AddComponent<Button>();
    Label("PriceString", button.transform(), Centred({240, 110}), "", 52).shrinkToFit = true;
}

const Template& CoinPackRow() {
    // A local static is built on the first call and lives until the program ends, so the pointer
    // that the controller gets stays valid.
    static const Template row("CoinPackRow", BuildCoinPackRow);
    return row;
}

void CreatePurchaseSettings() {
    Tarvo::InAppPurchaser& purchaser =
        GameObject::Create("InAppPurchaser").AddComponent<Tarvo::InAppPurchaser>();
    purchaser.coinPacks = {{"coins_small", "$0.99", 1000},
                           {"coins_medium", "$2.99", 5000},
                           {"coins_large", "$4.99", 12000}};
}

}  // namespace

void BuildStorePanel(Transform& canvas, UIManager& screens) {
    CreatePurchaseSettings();
    RectTransform& store = FullGroup("Store", canvas);
    Dimmer(store.transform());
    Image& card = Panel("Card", store.transform(), Centred({940, 1240}), pal::kPanel, true);
    Transform& panel = card.transform();
    Heading(panel, "STORE");
    // Room for 780 by 600. Three rows of 150 with two gaps of 24 take 498; a fourth pack would
    // need 672 and run past the end.
    RectTransform& list = Group("ProductList", panel, Inset(kTop, {0, 260}, kRowSize * Vec2(1, 4)));
    list.gameObject().AddComponent<ColumnLayout>().spacing = 24;
    Label("Note", panel, Inset(kBottom, {0, 240}, {860, 120}),
          "Coin packs cannot be bought in this version.\nCoins come from the road.", 38,
          pal::kHint);
    CloseButton(panel).onClick.Add(screens, &UIManager::HideStoreUI);
    auto& controller = store.gameObject().AddComponent<Tarvo::StoreUIController>();
    controller.coinPackPrefab = &CoinPackRow();
    controller.productList = list.transform();
    screens.storeUI = store.gameObject();
}

}  // namespace content::ui
