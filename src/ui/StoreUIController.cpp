/*
 * Builds the store's rows from the purchaser's coin packs: each row is copied from the template,
 * filled in by child path, hung under the product list, and its button wired to the click sound.
 * The packs are read once in Start, so a later change to them adds no row.
 */
#include "ui/StoreUIController.h"

#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/Utilities.h"
#include "ui/InAppPurchaser.h"

using namespace lf;

namespace Tarvo {

namespace {

// The store's buttons only click: nothing is sold.
void SetChildText(Transform& row, std::string_view path, std::string text) {
    Transform* child = row.Find(path);
    // A template without this child keeps its row; only the text is left out.
    if (!child) return;
    if (auto* label = child->gameObject().GetComponent<Text>()) label->text = std::move(text);
}

}  // namespace

void StoreUIController::Start() {
    InAppPurchaser* purchaser = InAppPurchaser::Instance();
    if (!purchaser || !coinPackPrefab) return;
    for (const CoinPack& pack : purchaser->coinPacks) AddRow(pack);
}

void StoreUIController::AddRow(const CoinPack& pack) {
    Transform& row = Instantiate(*coinPackPrefab).transform();
    SetChildText(row, "CoinValue", std::to_string(pack.coinValue));
    SetChildText(row, "Button/PriceString", pack.priceString);
    row.SetParent(productList.get(), true);
    // Set after SetParent, so the row ends at local scale 1 whatever the move under the list made
    // of it.
    row.SetLocalScale(Vec3(1));
    Transform* buttonObject = row.Find("Button");
    if (auto* button = buttonObject ? buttonObject->gameObject().GetComponent<Button>() : nullptr) {
        // Drops the handlers added so far, so that a click plays the sound and nothing else from
        // this list.
        button->onClick.Clear();
        button->onClick.Add(&Utilities::ButtonClickSound);
    }
}

}  // namespace Tarvo
