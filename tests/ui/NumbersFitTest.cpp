/*
 * Writes the widest text a label may have to show into the real scene and measures on the screen
 * whether it stays inside its room and clear of its neighbours. Each test brings up one screen,
 * describes its labels as Number records and hands them to ExpectFits. Text is set and measured
 * with no frame in between, so the game cannot write its own value back. The window size is set
 * before the scene is made, and the whole set runs at two sizes.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "characters/CharacterScroller.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMetrics.h"
#include "run/RunFixture.h"
#include "ui/UIManager.h"

namespace {

using lf::Rect;
using lf::Transform;

// The largest balance the store holds, and so the widest number a screen may show.
constexpr const char* kWidest = "2147483647";

// The comparisons are strict, so parts that merely touch do not overlap: spans from 0 to 10 and
// from 10 to 20 share an edge and pass, while 0 to 10 and 9 to 20 fail.
bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// Turns a rectangle into corner coordinates for the failure messages, so a miss can be judged in
// pixels.
std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.min.x << ", " << r.min.y << ") to (" << r.max().x << ", " << r.max().y << ")";
    return out.str();
}

// A part's rectangle on the screen; a canvas's is the whole picture.
Rect PlaceOf(const Transform& part) {
    return lf::PlacementOf(part).ToScreen();
}

// What a part covers on the screen: a text its measured lines, anything else its rectangle.
Rect Covered(const Transform& part) {
    const Rect place = PlaceOf(part);
    const lf::Text* text = part.gameObject().GetComponent<lf::Text>();
    // Leaves before a RectTransform is asked for, so a part without text need not have one.
    if (!text) return place;
    // Screen pixels per unit of the text's own layout: a label 200 units wide that takes up 100
    // pixels gives 0.5. The label's width must not be zero, as it is the divisor.
    const float scale =
        place.size.x / part.gameObject().GetComponent<lf::RectTransform>()->size().x;
    return lf::TextMetrics::DrawnRect(*text, place, scale);
}

// Throws instead of returning null, so a renamed or moved part fails the test with its path in the
// message. The path may go down several levels, as "Card/ProductList" does. The reference belongs
// to the scene and must not outlive it.
Transform& Part(Transform& root, const char* path) {
    Transform* found = root.Find(path);
    if (!found) throw std::runtime_error(std::string("no ") + path);
    return *found;
}

// A number at its widest, the room it must stay in and the neighbours it must leave alone.
struct Number {
    // Used in the failure messages alone.
    std::string what;
    // Must carry a lf::Text, which is followed unchecked. This and the other pointers point into
    // the scene and own nothing.
    Transform* text;
    std::string widest;
    // The part that bounds the text in both directions; often the parent, or the whole screen for
    // a free-standing label.
    Transform* room;
    // May be empty, as for a price inside its button, where the room is the only limit.
    std::vector<Transform*> neighbours;
};

void ExpectFits(const Number& number) {
    // The widest text stays in place afterwards. When two numbers name each other as neighbours,
    // the first is measured beside the other's earlier text and the second beside the first at its
    // widest, so the tight case is met by the second check.
    number.text->gameObject().GetComponent<lf::Text>()->text = number.widest;
    const Rect covered = Covered(*number.text);
    const Rect place = PlaceOf(*number.text);
    const Rect room = PlaceOf(*number.room);
    const float slack = 0.5f;  // a pixel's rounding
    // Sideways the text must keep to its own rectangle as well as to its room. Up and down the
    // room alone counts, so lines taller than the label's rectangle pass while the room still
    // holds them.
    EXPECT_GE(covered.min.x, place.min.x - slack) << number.what << " " << Describe(covered);
    EXPECT_LE(covered.max().x, place.max().x + slack) << number.what << " " << Describe(covered);
    EXPECT_GE(covered.min.x, room.min.x - slack) << number.what << " stays in its room";
    EXPECT_LE(covered.max().x, room.max().x + slack) << number.what << " stays in its room";
    EXPECT_GE(covered.min.y, room.min.y - slack) << number.what << " stays in its room";
    EXPECT_LE(covered.max().y, room.max().y + slack) << number.what << " stays in its room";
    // Neighbours are measured with Covered too, so a neighbouring text counts by the lines it
    // draws and not by empty space in its rectangle.
    for (const Transform* neighbour : number.neighbours) {
        EXPECT_FALSE(Overlap(covered, Covered(*neighbour)))
            << number.what << " " << Describe(covered) << " runs into "
            << neighbour->gameObject().name() << " " << Describe(Covered(*neighbour));
    }
}

struct Screens : runtest::RealScene {
    UIManager& ui() { return *UIManager::instance(); }
    Transform& header() { return ui().header->transform(); }
    CharacterScroller& carousel() { return *CharacterScroller::Instance(); }

    // Shared by the start screen and the HUD, which both show the header. The balance and the best
    // score name each other, so whichever is checked second meets the other at full width.
    std::vector<Number> HeaderNumbers() {
        Transform& bar = header();
        Transform& coins = Part(bar, "Coins");
        Transform& best = Part(bar, "BestScore");
        Transform& caption = Part(bar, "BestLabel");
        Transform& icon = Part(bar, "CoinIcon");
        return {{"the balance", &coins, kWidest, &bar, {&icon, &best, &caption}},
                {"the best score", &best, kWidest, &bar, {&coins, &caption}}};
    }
};

struct WindowSize {
    int width;
    int height;
};

// GoogleTest finds this by its name and argument type and uses it to print the parameter; without
// it a failure would show the struct's raw bytes.
void PrintTo(const WindowSize& size, std::ostream* out) {
    *out << size.width << " x " << size.height;
}

// A small window and the usual one: the layout holds at every size.
class NumbersFit : public ::testing::TestWithParam<WindowSize> {
  protected:
    // Runs before the test's body, where each test makes its Screens. A Screens member in this
    // fixture would be built earlier, and the scene would load at the previous size.
    void SetUp() override { lf::Screen::SetSize(GetParam().width, GetParam().height); }
};

TEST_P(NumbersFit, OnTheStartScreen) {
    Screens scene;
    ASSERT_TRUE(scene.ui().playBtn->activeSelf());
    for (const Number& number : scene.HeaderNumbers()) ExpectFits(number);
}

TEST_P(NumbersFit, OnTheHud) {
    Screens scene;
    // Called directly instead of through a tap, since only the layout is of interest here. The
    // board's assertion below makes sure that the HUD is really up.
    scene.ui().StartGame();
    scene.harness.Frames(2);
    UIManager& ui = scene.ui();
    ASSERT_TRUE(ui.velocityBoard->activeSelf());
    Transform& score = ui.score->transform();
    Transform& board = ui.velocityBoard->transform();
    Transform& card = ui.card->transform();
    // The score hangs directly on the screen, so its parent serves as the room.
    Transform& screen = *score.parent();
    Transform& stock = ui.bullet->transform();
    std::vector<Number> numbers = scene.HeaderNumbers();
    numbers.push_back({"the score", &score, kWidest, &screen, {&board, &card, &scene.header()}});
    numbers.push_back({"the booster's fills",
                       &Part(card, "BoosterCount"),
                       "x 2147483647",
                       &card,
                       {&Part(card, "CardIcon")}});
    // The speed is held to three digits, unlike the counts around it, which get the largest int.
    numbers.push_back(
        {"the speed", &ui.velocityText->transform(), "999", &board, {&Part(board, "Unit")}});
    numbers.push_back({"the rockets",
                       &Part(stock, "RocketCount"),
                       "x2147483647",
                       &stock,
                       {&ui.rocket->transform(), &Part(stock, "Bullet")}});
    for (const Number& number : numbers) ExpectFits(number);
}

TEST_P(NumbersFit, InTheGarage) {
    Screens scene;
    scene.ui().ShowCharacterSelectionScene();
    scene.harness.Frames(2);
    CharacterScroller& carousel = scene.carousel();
    Transform& wallet = *carousel.totalCoins->transform().parent();
    Transform& price = carousel.priceText->transform();
    Transform& cards = carousel.characterProgressText->transform();
    Transform& details = *price.parent();
    Transform& screen = *details.parent();
    // The price and the cards are neighbours of each other, and so are the name and the hint; in
    // both pairs the later entry is checked beside the earlier one's long text.
    const std::vector<Number> numbers = {
        {"the balance",
         &carousel.totalCoins->transform(),
         kWidest,
         &wallet,
         {&Part(wallet, "Heading"), &Part(wallet, "CoinIcon")}},
        {"the price",
         &price,
         kWidest,
         &details,
         {&cards, &Part(cards, "Card"), &Part(details, "CoinIcon")}},
        {"the cards", &cards, "2147483647/2147483647", &details, {&price, &Part(cards, "Card")}},
        {"the name",
         &carousel.characterNameText->transform(),
         "COURIER",
         &screen,
         {&carousel.nextCharacterHint->transform(), &wallet}},
        {"the hint",
         &carousel.nextCharacterHint->transform(),
         "Reach COURIER in a run: fill the booster bar",
         &screen,
         {&carousel.characterNameText->transform()}},
        {"the mark",
         &carousel.ownedText->transform(),
         "YOU DRIVE THIS CAR",
         &screen,
         {&carousel.previousButton->transform(), &carousel.nextButton->transform(),
          &carousel.selectButon->transform()}},
        {"the message",
         &carousel.messageText->transform(),
         "Coins and cards aren't enough",
         &screen,
         {&carousel.lockButton->transform(), &Part(screen, "Back")}},
    };
    // Measured at a smaller scale the message would cover less of the screen and fit too easily.
    // The records hold pointers, so a scale set after the list was built still counts, but it has
    // to come before the loop.
    carousel.messageText->transform().SetLocalScale(lf::Vec3(1));  // as it pops up
    for (const Number& number : numbers) ExpectFits(number);
}

TEST_P(NumbersFit, InTheStore) {
    Screens scene;
    scene.ui().ShowStoreUI();
    scene.harness.Frames(2);
    Transform& list = Part(scene.ui().storeUI->transform(), "Card/ProductList");
    // With no rows the loop would check nothing and the test would pass.
    ASSERT_GT(list.childCount(), 0);
    // Each row is the room for its own coins, so text that spills into the next pack fails even
    // where no neighbour is named.
    for (Transform* row : list.children()) {
        ExpectFits({"a pack's coins",
                    &Part(*row, "CoinValue"),
                    kWidest,
                    row,
                    {&Part(*row, "Button"), &Part(*row, "CoinIcon")}});
        ExpectFits({"a pack's price",
                    &Part(*row, "Button/PriceString"),
                    "$2147483647.99",
                    &Part(*row, "Button"),
                    {}});
    }
}

TEST_P(NumbersFit, InTheRewardPanel) {
    Screens scene;
    // The amount does not matter, as the widest number replaces it; the three seconds are for the
    // panel to get as far as showing the coins.
    scene.ui().ShowRewardUI(50);
    scene.harness.Seconds(3);
    Transform& card = Part(scene.ui().rewardUI->transform(), "Card");
    Transform& reward = Part(card, "Reward");
    ASSERT_TRUE(reward.gameObject().activeSelf()) << "the coins are on show";
    ExpectFits({"the reward",
                &Part(reward, "Count"),
                kWidest,
                &card,
                {&Part(reward, "CoinIcon"), &Part(card, "Heading"), &Part(card, "Congrats")}});
}

TEST_P(NumbersFit, OnTheGameOverScreen) {
    Screens scene;
    UIManager& ui = scene.ui();
    ui.StartGame();
    scene.harness.Frames(2);
    ui.EndGame();
    scene.harness.Seconds(1.3);
    ASSERT_TRUE(ui.restartBtn->activeSelf());
    Transform& coins = ui.runCoins->transform();
    Transform& cards = ui.finalCard->transform();
    Transform& screen = *coins.parent();
    // The coins and the cards sit in separate boxes. Each number has its own box as room and the
    // other box as a neighbour.
    ExpectFits({"the run's coins",
                &ui.runCoinsText->transform(),
                kWidest,
                &coins,
                {&Part(coins, "CoinIcon"), &cards}});
    ExpectFits({"the run's cards",
                &ui.boosterCountText1->transform(),
                "x 2147483647",
                &cards,
                {&Part(cards, "CardIcon"), &coins}});
    ExpectFits({"the cards message",
                &ui.BOOSTERMESSAGE->transform(),
                "You have earned 2147483647 cards.",
                &screen,
                {&coins, &cards, &ui.cardsForCarsText->transform()}});
}

TEST_P(NumbersFit, OnTheSharePanel) {
    Screens scene;
    UIManager& ui = scene.ui();
    ui.StartGame();
    scene.harness.Frames(2);
    ui.EndGame();
    ui.ShowShareUI();
    scene.harness.Seconds(1.3);
    Transform& panel = ui.shareUI->transform();
    // Asks for the whole hierarchy, since a panel that is active under a hidden parent would not
    // be on the screen.
    ASSERT_TRUE(panel.gameObject().activeInHierarchy());
    // Three lines, the middle one a long folder path: the path tries the width, and the line count
    // tries the height above the two buttons.
    ExpectFits({"where the picture went",
                &Part(panel, "Status"),
                "Saved to\n/home/someone-with-a-long-name/Pictures/Lanefire\n"
                "lanefire-20270103-055601.png",
                &panel,
                {&Part(panel, "ShareButton"), &Part(panel, "CloseShare")}});
}

// The second size is exactly half the first, so the shape is the same and only the scale differs.
// The width alone names each case, "540" and "270", because GoogleTest wants distinct names
// without spaces; another size of the same width would need a longer name.
INSTANTIATE_TEST_SUITE_P(WindowSizes, NumbersFit,
                         ::testing::Values(WindowSize{540, 960}, WindowSize{270, 480}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
