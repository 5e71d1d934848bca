/*
 * Plays the character carousel and its purchase panel through small scenes and checks what is
 * seen, heard and saved. A test states the stored coins, choice, availability and cards, builds a
 * ShowcaseScene from them, clicks buttons or calls the scroller directly, advances the harness
 * clock, then reads transforms, texts and preferences. At 30 frames a second a test can stop
 * inside a 0.3 s slide. The row expectations share one layout: copies 3 units apart, the centred
 * one 2 units forward at scale 1.5. The kill test differs in that it forks and then reads a real
 * preferences file.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>

#include "characters/ShowcaseScene.h"
#include "platform/core/Layers.h"
#include "platform/prefs/Preferences.h"

namespace {

using chartest::ShowcaseScene;
using lf::Preferences;
using lf::Vec3;

// Absolute tolerance per component, wide enough for float rounding at ring positions near 100 and
// far below the layout differences being checked.
constexpr float kEps = 1e-4f;

// Compares the axes one by one so that a failure names the axis that is off, and adds `what`
// because many checks share this helper.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
    EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}

// Copies are indexed in roster order, whether or not the character is available. The index isn't
// checked here, so it must be below the number of characters the scene was built with.
lf::Transform& CopyAt(ShowcaseScene& scene, int index) {
    return scene.carousel().copies()[static_cast<std::size_t>(index)]->transform();
}

// The layout is right as soon as the scene is built, with no frame run. With 2 in the centre, copy
// 0 stands at 3 * (0 - 2) = -6. The unlocked list is deliberately out of order, since only
// membership should count.
TEST(CharacterCarousel, StartsWithTheStoredCharacterForwardEnlargedAndEveryCopyOnItsLayer) {
    ShowcaseScene scene({.current = 2, .unlocked = "0,2,1"});
    CharacterScroller& carousel = scene.carousel();
    ASSERT_EQ(carousel.copies().size(), 4u);
    EXPECT_EQ(scene.CurrentIndex(), 2);
    ExpectNear(CopyAt(scene, 2).localPosition(), {0, 0, 2}, "brought forward");
    ExpectNear(CopyAt(scene, 2).localScale(), Vec3(1.5f), "enlarged");
    ExpectNear(CopyAt(scene, 0).localPosition(), {-6, 0, 0}, "two spaces to the left");
    ExpectNear(CopyAt(scene, 3).localScale(), Vec3(1), "the others keep their scale");
    // The layer is looked up by name, so the test holds whatever number the name maps to.
    const int layer = lf::LayerMask::NameToLayer(CharacterScroller::SHOWCASE_LAYER);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(CopyAt(scene, i).gameObject().layer(), layer) << i;
        EXPECT_TRUE(CopyAt(scene, i).gameObject().activeSelf()) << i;
        EXPECT_EQ(scene.LooksLocked(i), i == 3) << "3 is unavailable";
    }
}

// A stored index beyond the roster of four and the index that should be shown in its place.
struct ClampCase {
    int stored;
    int shown;
};

class StoredChoiceOutsideTheRoster : public ::testing::TestWithParam<ClampCase> {};

// All four characters are unlocked, so only the range can change the choice: 7 becomes 3 and -2
// becomes 0. The log is matched against the full wording, so rewording the warning means changing
// this test.
TEST_P(StoredChoiceOutsideTheRoster, ShowsTheNearestEndWithAWarning) {
    ShowcaseScene scene({.current = GetParam().stored, .unlocked = "0,1,2,3"});
    EXPECT_EQ(scene.CurrentIndex(), GetParam().shown);
    EXPECT_TRUE(scene.harness.log().Contains(
        lf::LogLevel::Warning, "Current character " + std::to_string(GetParam().stored) +
                                   " is outside the roster of 4; using " +
                                   std::to_string(GetParam().shown)));
}

INSTANTIATE_TEST_SUITE_P(Ends, StoredChoiceOutsideTheRoster,
                         ::testing::Values(ClampCase{7, 3}, ClampCase{-2, 0}));

struct RowCase {
    const char* name;
    float x;
    float factor;  // of the scale pair, from its smaller end
    float z;
};

// GoogleTest finds this overload through the argument's namespace and prints the name in failures
// instead of the raw bytes of the struct.
void PrintTo(const RowCase& c, std::ostream* out) {
    *out << c.name;
}

class RowLayout : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowLayout, ScalesAndBringsForwardByTheDistanceFromTheCentre) {
    ShowcaseScene scene({});
    lf::Transform& copy = CopyAt(scene, 1);
    // Starts one unit short of the target so that the shift of 1 below lands exactly on x. The
    // height of 5 shows that moving leaves y alone.
    copy.SetLocalPosition({GetParam().x - 1, 5, 0});
    scene.carousel().MoveAndScale(copy, {1, 0, 0});
    ExpectNear(copy.localPosition(), {GetParam().x, 5, GetParam().z}, "moved");
    // The scale runs from 1 to 1.5, so a factor of 0.5 gives 1.25. The result depends on where the
    // copy lands, not on where it started.
    ExpectNear(copy.localScale(), Vec3(1 + 0.5f * GetParam().factor), "scaled");
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Distances, RowLayout,
                         ::testing::Values(RowCase{"AtTheCentre", 0, 1, 2},
                                           RowCase{"AHalfOfHalfASpacingAway", -0.75f, 0.5f, 1},
                                           RowCase{"ExactlyHalfASpacingAway", 1.5f, 0, 0},
                                           RowCase{"FurtherAway", 4, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Eighteen characters are the fewest that give an index of 17, the first one above sixteen. At the
// centre it grows to 0.2 instead of the usual 1.5.
TEST(CharacterCarousel, TheAlternativeScalesServeIndexesAboveSixteen) {
    ShowcaseScene scene({.characters = 18});
    lf::Transform& copy = CopyAt(scene, 17);
    copy.SetLocalPosition({0, 0, 0});
    scene.carousel().MoveAndScale(copy, {0, 0, 0});
    ExpectNear(copy.localScale(), Vec3(0.2f), "maxScaleAlt at the centre");
}

TEST(CharacterCarousel, TheRingPlacesACopyByItsAngleAndScalesItByItsDistanceFromTheFront) {
    ShowcaseScene scene({.style = ScrollerStyle::Circle});
    CharacterScroller& carousel = scene.carousel();
    // A small radius keeps the expected positions easy to read; the turning test below runs on the
    // default of 100.
    carousel.characterScrollerRadius = 10;
    lf::Transform& copy = CopyAt(scene, 1);
    // The front of the ring is at negative z. The last argument counts slots, not radians: with
    // four copies, 0 is the front and 1 is a quarter turn, which puts the copy at x = 10, z = 0.
    carousel.MoveAndScaleCircleVer(copy, {}, 0);
    ExpectNear(copy.localPosition(), {0, 0, -10}, "in front");
    ExpectNear(copy.localScale(), Vec3(1.5f), "full size in front");
    carousel.MoveAndScaleCircleVer(copy, {}, 1);
    ExpectNear(copy.localPosition(), {10, 0, 0}, "a quarter turn on");
    // One slot away is already past the half slot within which a copy is enlarged, so the scale is
    // back at its smaller end.
    ExpectNear(copy.localScale(), Vec3(1), "half a slot or more away");
}

// Checks the turn in the middle as well as at its end, so a ring that jumps straight to the next
// character fails.
TEST(CharacterCarousel, TheRingTurnsToTheNextCharacterOverTheSnapTime) {
    ShowcaseScene scene({.unlocked = "0,1", .style = ScrollerStyle::Circle});
    CharacterScroller& carousel = scene.carousel();
    // The angle between neighbours, in radians: a full circle over four copies, about 1.571.
    const float slot = 2 * lf::kPi / 4;
    carousel.nextButton->Click();
    // Four frames are about 0.133 s of the 0.3 s turn. The bounds of 20% and 80% leave room for
    // easing, so the test doesn't depend on the exact curve.
    scene.harness.Frames(4);
    EXPECT_GT(carousel.angle(), 0.2f * slot) << "on its way";
    EXPECT_LT(carousel.angle(), 0.8f * slot) << "not there yet";
    // Copy 1 starts a quarter turn on, at x = 100, and ends at x = 0, so a value strictly between
    // shows that positions follow the angle during the turn.
    const Vec3 halfway = CopyAt(scene, 1).localPosition();
    EXPECT_GT(halfway.x, 1) << "the next copy is laid out as the ring turns";
    EXPECT_LT(halfway.x, 99);
    // Together with the four frames already run this is longer than the turn, so the angle must
    // have settled exactly on the slot.
    scene.harness.Seconds(0.3);
    EXPECT_FLOAT_EQ(carousel.angle(), slot);
    ExpectNear(CopyAt(scene, 1).localPosition(), {0, 0, -100}, "the next copy in front");
    EXPECT_EQ(scene.CurrentIndex(), 1);
}

// A finished slide leaves one spin running, on the new centre copy. The old spin has to stop, or
// the copy that left the centre would go on turning.
TEST(CharacterCarousel, ARowSlideBringsTheNextCopyToTheCentreAndHandsTheSpinOver) {
    ShowcaseScene scene({.unlocked = "0,1"});
    CharacterScroller& carousel = scene.carousel();
    // The handle is taken before the click because spin() returns the new sequence once the slide
    // has handed over.
    const lf::SequenceHandle firstSpin = carousel.spin();
    carousel.nextButton->Click();
    EXPECT_EQ(scene.sounds().tick.simultaneousPlayCount, 1);
    scene.harness.Seconds(0.5);
    ExpectNear(CopyAt(scene, 1).localPosition(), {0, 0, 2}, "centred and forward");
    ExpectNear(CopyAt(scene, 1).localScale(), Vec3(1.5f), "grown");
    ExpectNear(CopyAt(scene, 0).localPosition(), {-3, 0, 0}, "one space to the left");
    ExpectNear(CopyAt(scene, 0).localScale(), Vec3(1), "shrunk back");
    EXPECT_FALSE(firstSpin.IsRunning());
    EXPECT_TRUE(carousel.spin().IsRunning());
    const lf::Quat before = CopyAt(scene, 1).localRotation();
    // A running handle doesn't prove that anything turns, so the rotation is compared over three
    // frames, 0.1 s.
    scene.harness.Frames(3);
    EXPECT_GT(lf::Angle(before, CopyAt(scene, 1).localRotation()), 1) << "the new one spins";
}

// Every copy on its place of the row around `current`: the current one centred, forward and
// enlarged, the others in the row at their smaller scale.
void ExpectRowAround(ShowcaseScene& scene, int current, float maxS = 1.5f, float minS = 1) {
    // The count comes from the carousel itself, so the helper serves a roster of any size.
    const int n = static_cast<int>(scene.carousel().copies().size());
    for (int i = 0; i < n; ++i) {
        const std::string what = "copy " + std::to_string(i);
        // Only the current copy gets z = 2 and the larger scale. Around 3, for example, copy 5
        // belongs at x = 3 * (5 - 3) = 6 with z = 0.
        const bool centred = i == current;
        ExpectNear(CopyAt(scene, i).localPosition(),
                   {3.0f * static_cast<float>(i - current), 0, centred ? 2.0f : 0.0f},
                   what.c_str());
        ExpectNear(CopyAt(scene, i).localScale(), Vec3(centred ? maxS : minS), what.c_str());
    }
}

struct QuickPresses {
    int from;
    const char* presses;  // '>' next, '<' previous, each 0.1 s after the last
};

void PrintTo(const QuickPresses& c, std::ostream* out) {
    *out << c.presses << " from " << c.from;
}

class PressesInsideOneSlide : public ::testing::TestWithParam<QuickPresses> {};

// A press during a slide must start from the row's proper places, not from wherever the copies
// happen to be. Otherwise the leftover of the cut slide would stay in the layout and the whole row
// would end up shifted.
TEST_P(PressesInsideOneSlide, EndWithTheChosenCopyCentredAndTheRowInItsPlaces) {
    const QuickPresses& c = GetParam();
    ShowcaseScene scene({.current = c.from, .unlocked = "0,1,2,3,4,5", .characters = 6});
    CharacterScroller& carousel = scene.carousel();
    // The expected index is counted here from the presses alone, so a press that the carousel
    // drops shows up as a mismatch.
    int chosen = c.from;
    for (const char* press = c.presses; *press; ++press) {
        const bool next = *press == '>';
        (next ? carousel.nextButton : carousel.previousButton)->Click();
        chosen += next ? 1 : -1;
        scene.harness.Frames(3);  // well inside the 0.3 s of a slide
    }
    // Twice the length of a slide, so the last one has ended whatever the presses before it did.
    scene.harness.Seconds(0.6);
    ASSERT_EQ(scene.CurrentIndex(), chosen);
    ExpectRowAround(scene, chosen);
    EXPECT_TRUE(carousel.spin().IsRunning());
    const lf::Quat before = CopyAt(scene, chosen).localRotation();
    scene.harness.Frames(3);
    EXPECT_GT(lf::Angle(before, CopyAt(scene, chosen).localRotation()), 1) << "the chosen spins";
}

// The sequences cover both directions and reversals, and stay within 0 to 5 so that no press meets
// a disabled button. From 2, \">><\" goes through 3 and 4 and ends at 3.
INSTANTIATE_TEST_SUITE_P(Quick, PressesInsideOneSlide,
                         ::testing::Values(QuickPresses{0, ">>"}, QuickPresses{0, ">>>"},
                                           QuickPresses{5, "<<"}, QuickPresses{4, "<<<"},
                                           QuickPresses{2, "><"}, QuickPresses{2, ">><"}));

// The opening layout and the layout after a slide must agree on the scale. Index 17 sits on the
// border: its left neighbour 16 uses the ordinary scales, its right neighbour 18 the alternative
// ones.
TEST(CharacterCarousel, ALargeModelOpensAtItsOwnEnlargedScaleAndItsNeighboursAtTheirs) {
    ShowcaseScene scene({.current = 17, .unlocked = "0,16,17,18", .characters = 19});
    ExpectNear(CopyAt(scene, 17).localScale(), Vec3(0.2f), "maxScaleAlt, as after a slide");
    ExpectNear(CopyAt(scene, 18).localScale(), Vec3(0.1f), "minScaleAlt");
    ExpectNear(CopyAt(scene, 16).localScale(), Vec3(1), "minScale");
    // Goes to 16 and back, waiting out each slide, so that 17 gets its scale from the sliding code
    // this time.
    scene.carousel().previousButton->Click();
    scene.harness.Seconds(0.5);
    scene.carousel().nextButton->Click();
    scene.harness.Seconds(0.5);
    ExpectNear(CopyAt(scene, 17).localScale(), Vec3(0.2f), "the same after two slides");
}

// Closing the screen stops the slide and leaves the copies between places. Opening it again must
// lay the row out afresh around the character already chosen.
TEST(CharacterCarousel, ASlideCutShortByClosingTheScreenEndsInPlaceWhenItOpensAgain) {
    ShowcaseScene scene({.unlocked = "0,1"});
    CharacterScroller& carousel = scene.carousel();
    carousel.nextButton->Click();
    scene.harness.Frames(2);
    carousel.gameObject().SetActive(false);
    // Time goes on while the object is inactive, longer than a slide needs, and the copy still
    // hasn't arrived.
    scene.harness.Seconds(0.5);
    EXPECT_GT(CopyAt(scene, 1).localPosition().x, 0.5f) << "stopped on its way";
    // No frame runs between this and the checks, so activation itself has to put the copies in
    // place and start the spin.
    carousel.gameObject().SetActive(true);
    ExpectNear(CopyAt(scene, 1).localPosition(), {0, 0, 2}, "centred and forward");
    ExpectNear(CopyAt(scene, 0).localPosition(), {-3, 0, 0}, "its neighbour in its place");
    EXPECT_TRUE(carousel.spin().IsRunning());
}

// With one character the next one would be the same one. The press is still heard, but no slide
// may start and the spin may not be restarted.
TEST(CharacterCarousel, ASingleCharacterSlidesNowhereTicksAndKeepsItsSpin) {
    ShowcaseScene scene({.characters = 1});
    CharacterScroller& carousel = scene.carousel();
    const lf::SequenceHandle spin = carousel.spin();
    EXPECT_FALSE(carousel.nextButton->interactable());
    // Called directly because the button is disabled in this state.
    carousel.NextCharacter();
    EXPECT_EQ(scene.sounds().tick.simultaneousPlayCount, 1);
    scene.harness.Frames(2);
    EXPECT_EQ(scene.CurrentIndex(), 0);
    ExpectNear(CopyAt(scene, 0).localPosition(), {0, 0, 2}, "not moved");
    EXPECT_TRUE(spin.IsRunning()) << "the same spin goes on";
    // Index and generation together identify a sequence, so equal values show that the spin wasn't
    // replaced by a new one in the same slot.
    EXPECT_EQ(carousel.spin().index, spin.index);
    EXPECT_EQ(carousel.spin().generation, spin.generation);
}

// The stored state of one character and the panel it should lead to. Exactly one of `choose`,
// `buy` and `locked` is true in each case, while `copyLocked` says whether the model itself wears
// the locked look.
struct PanelCase {
    const char* name;
    int current;
    std::string unlocked;
    int coins;
    std::vector<int> cards;
    bool choose, buy, locked, price, copyLocked;
    const char* mark;  // where the price and cards would stand; "" when hidden
};

void PrintTo(const PanelCase& c, std::ostream* out) {
    *out << c.name;
}

class PanelButtons : public ::testing::TestWithParam<PanelCase> {};

// The three action buttons exclude each other, and price, icon and card count appear and vanish
// together. Checking after a frame also catches an update that undoes what was set up on opening.
TEST_P(PanelButtons, ShowOneActionForWhatTheStoresSay) {
    const PanelCase& c = GetParam();
    ShowcaseScene scene(
        {.coins = c.coins, .current = c.current, .unlocked = c.unlocked, .cards = c.cards});
    scene.harness.Frames(1);
    CharacterScroller& carousel = scene.carousel();
    EXPECT_EQ(ShowcaseScene::Shown(carousel.selectButon), c.choose);
    EXPECT_EQ(ShowcaseScene::Shown(carousel.unlockButton), c.buy);
    EXPECT_EQ(ShowcaseScene::Shown(carousel.lockButton), c.locked);
    EXPECT_EQ(carousel.priceText->gameObject().activeSelf(), c.price);
    EXPECT_EQ(carousel.priceImg->gameObject().activeSelf(), c.price);
    EXPECT_EQ(carousel.characterProgressText->gameObject().activeSelf(), c.price)
        << "the cards go with the price";
    // An unavailable character stays in view; its material shows the lock, not its absence.
    EXPECT_TRUE(carousel.current()->activeSelf());
    EXPECT_EQ(scene.LooksLocked(scene.CurrentIndex()), c.copyLocked);
    EXPECT_EQ(carousel.totalCoins->text, std::to_string(c.coins));
    const bool marked = *c.mark != 0;
    EXPECT_EQ(carousel.ownedText->gameObject().activeSelf(), marked);
    if (marked) {
        EXPECT_EQ(carousel.ownedText->text, c.mark);
    }
}

// Character 2 costs 100 coins and 3 cards, so 100 and 3 are just enough while 99 coins or 2 cards
// are one short. Character 3 has more than enough of both, yet stays locked because it isn't in
// the unlocked list.
INSTANTIATE_TEST_SUITE_P(
    Stores, PanelButtons,
    ::testing::Values(
        PanelCase{"CharacterZeroIsOwnedUnbought",
                  0,
                  "0",
                  0,
                  {},
                  true,
                  false,
                  false,
                  false,
                  false,
                  "YOU DRIVE THIS CAR"},
        // Its cards count towards nothing: neither its count nor the card's picture shows.
        PanelCase{"FreeIsOwned",
                  1,
                  "0,1",
                  0,
                  {0, 2},
                  true,
                  false,
                  false,
                  false,
                  false,
                  "YOU DRIVE THIS CAR"},
        PanelCase{"EqualValuesMakeItBuyable",
                  2,
                  "0,2",
                  100,
                  {0, 0, 3},
                  false,
                  true,
                  false,
                  true,
                  false,
                  ""},
        PanelCase{"ShortOfCoins", 2, "0,2", 99, {0, 0, 3}, false, false, true, true, false, ""},
        PanelCase{"ShortOfCards", 2, "0,2", 100, {0, 0, 2}, false, false, true, true, false, ""},
        // What it will cost, once a run has reached it.
        PanelCase{"Unavailable", 3, "0,2", 1000, {0, 0, 0, 5}, false, false, true, true, true, ""},
        PanelCase{"UnavailableFree", 1, "0", 0, {}, false, false, true, false, true, "FREE"}),
    [](const auto& info) { return std::string(info.param.name); });

// The scene has no coins and no cards, so the select button can only come from the stored
// purchase. The name is stored as \"Dear\" and shown in capitals.
TEST(CharacterPanel, ABoughtCharacterIsChoosableAndShowsNoPriceOrCards) {
    ShowcaseScene scene({.current = 3, .unlocked = "0,3", .bought = "Dear"});
    CharacterScroller& carousel = scene.carousel();
    EXPECT_TRUE(ShowcaseScene::Shown(carousel.selectButon));
    EXPECT_FALSE(carousel.characterProgressText->gameObject().activeSelf());
    EXPECT_FALSE(carousel.priceText->gameObject().activeSelf());
    EXPECT_EQ(carousel.characterNameText->text, "DEAR");
}

// The hint names the character after the one on show and disappears once that one is available. It
// moves along with the carousel, so after stepping to 1 it speaks of 2.
TEST(CharacterPanel, ANewPlayerSeesTheNextCharacterLockedWithItsNameAndHowToReachIt) {
    ShowcaseScene scene({});
    CharacterScroller& carousel = scene.carousel();
    scene.harness.Frames(1);
    EXPECT_FALSE(carousel.nextButton->interactable()) << "still no way to an unavailable one";
    EXPECT_TRUE(CopyAt(scene, 1).gameObject().activeInHierarchy()) << "but it is in sight";
    EXPECT_TRUE(scene.LooksLocked(1));
    EXPECT_FALSE(scene.LooksLocked(0));
    EXPECT_EQ(carousel.characterNameText->text, "STARTER");
    ASSERT_TRUE(carousel.nextCharacterHint->gameObject().activeSelf());
    EXPECT_EQ(carousel.nextCharacterHint->text, "Reach GIFT in a run: fill the booster bar");

    // A run reaches it while the screen is closed.
    carousel.gameObject().SetActive(false);
    // Changes the unlocked list while the carousel is inactive. The checks follow the reactivation
    // with no frame between, so opening the screen has to read the list again.
    CharacterManager::AddToUnlockedList(1);
    carousel.gameObject().SetActive(true);
    EXPECT_FALSE(scene.LooksLocked(1));
    EXPECT_TRUE(carousel.nextButton->interactable());
    EXPECT_FALSE(carousel.nextCharacterHint->gameObject().activeSelf());
    carousel.nextButton->Click();
    scene.harness.Seconds(0.5);
    EXPECT_EQ(carousel.characterNameText->text, "GIFT");
    EXPECT_EQ(carousel.nextCharacterHint->text, "Reach CHEAP in a run: fill the booster bar");
}

// Starts at 2 rather than at the end, so the hint is missing because character 3 is available and
// not because there is no next one.
TEST(CharacterPanel, WithEveryCharacterAvailableNoHintShows) {
    ShowcaseScene scene({.current = 2, .unlocked = "0,1,2,3"});
    scene.harness.Frames(1);
    EXPECT_FALSE(scene.carousel().nextCharacterHint->gameObject().activeSelf());
}

// Two cards are stored for character 0, but its target is 0, so there is no progress to report.
TEST(CharacterPanel, CharacterZeroShowsNoCardProgress) {
    ShowcaseScene scene({.cards = {2}});
    EXPECT_EQ(scene.carousel().characterProgressText->text, "");
}

// What the wallet and the cards hold against the 100 coins and 3 cards that character 2 needs.
struct MessageCase {
    int coins;
    int cards;
    const char* message;
};

class RequirementMessage : public ::testing::TestWithParam<MessageCase> {};

// The message names exactly what is missing, then grows to full size, stays and shrinks away.
TEST_P(RequirementMessage, SaysWhatIsShortAndPopsForItsWhile) {
    const MessageCase& c = GetParam();
    ShowcaseScene scene(
        {.coins = c.coins, .current = 2, .unlocked = "0,2", .cards = {0, 0, c.cards}});
    CharacterScroller& carousel = scene.carousel();
    carousel.lockButton->Click();
    EXPECT_EQ(carousel.messageText->text, c.message);
    EXPECT_TRUE(carousel.messageShowing());
    scene.harness.Seconds(0.4);
    ExpectNear(carousel.messageText->transform().localScale(), Vec3(1), "full size");
    // 2.8 s after the press in all. By then the animation has ended and left the text at scale
    // zero.
    scene.harness.Seconds(2.4);
    EXPECT_FALSE(carousel.messageShowing());
    ExpectNear(carousel.messageText->transform().localScale(), Vec3(0), "shrunk away");
}

INSTANTIATE_TEST_SUITE_P(Shortfalls, RequirementMessage,
                         ::testing::Values(MessageCase{50, 3, "Coins aren't enough"},
                                           MessageCase{100, 1, "Cards aren't enough"},
                                           MessageCase{50, 1, "Coins and cards aren't enough"}));

// The message lasts between 2.5 s and 2.7 s, and a press in that time must not change or restart
// it.
TEST(CharacterPanel, ASecondPressDuringTheMessageDoesNothingAndAnotherAfterItDoes) {
    ShowcaseScene scene({.coins = 50, .current = 2, .unlocked = "0,2", .cards = {0, 0, 3}});
    CharacterScroller& carousel = scene.carousel();
    carousel.lockButton->Click();
    // Turns the shortfall round: now the 100 coins are there but only 1 of 3 cards. A message
    // worked out again would read differently, which shows whether the second press was ignored.
    scene.cards->characters[2].cardsAchieved = 1;
    Tarvo::CoinManager::Instance()->AddCoins(50);
    scene.harness.Seconds(2.5);
    carousel.ShowUnlockRequirementsMessage();
    EXPECT_EQ(carousel.messageText->text, "Coins aren't enough") << "the first is still on";
    scene.harness.Seconds(0.2);
    carousel.ShowUnlockRequirementsMessage();
    EXPECT_EQ(carousel.messageText->text, "Cards aren't enough");
}

// The text speaks of the character being left, so it goes at once, while the animation runs on.
// messageShowing() therefore stays true with an empty text.
TEST(CharacterPanel, APressClearsTheMessageButLetsItsAnimationEnd) {
    ShowcaseScene scene({.current = 2, .unlocked = "0,1,2", .cards = {0, 0, 3}});
    CharacterScroller& carousel = scene.carousel();
    carousel.lockButton->Click();
    carousel.previousButton->Click();
    EXPECT_EQ(carousel.messageText->text, "");
    EXPECT_TRUE(carousel.messageShowing());
}

struct NavigationCase {
    const char* name;
    int current;
    std::string unlocked;
    bool previous, next;
};

void PrintTo(const NavigationCase& c, std::ostream* out) {
    *out << c.name;
}

class Navigation : public ::testing::TestWithParam<NavigationCase> {};

// The arrows look only at the direct neighbour. With \"0,3\" unlocked and 3 on show, the way back
// is closed because 2 is unavailable; the carousel doesn't skip to 0.
TEST_P(Navigation, StepsOnlyToAnAvailableNeighbourAndNeverWraps) {
    const NavigationCase& c = GetParam();
    ShowcaseScene scene({.current = c.current, .unlocked = c.unlocked});
    EXPECT_EQ(scene.carousel().previousButton->interactable(), c.previous);
    EXPECT_EQ(scene.carousel().nextButton->interactable(), c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Neighbours, Navigation,
    ::testing::Values(NavigationCase{"First", 0, "0,1,2,3", false, true},
                      NavigationCase{"Last", 3, "0,1,2,3", true, false},
                      NavigationCase{"BeforeUnavailable", 1, "0,1", true, false},
                      NavigationCase{"AfterUnavailable", 3, "0,3", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Buying takes the full price, stores ownership under the character's name and swaps the panel at
// once. It leaves the driven character, the unlocked list and the cards as they were.
TEST(CharacterPanel, BuyingAtExactlyTheBalanceMakesItOwnedAndAvailableWithoutChoosingIt) {
    ShowcaseScene scene({.coins = 100, .unlocked = "0,1,2", .cards = {0, 0, 3}});
    CharacterScroller& carousel = scene.carousel();
    // Two presses with no frame between them go from 0 to 2, the second one interrupting the slide
    // of the first.
    carousel.nextButton->Click();
    carousel.nextButton->Click();
    scene.harness.Seconds(0.5);
    ASSERT_EQ(scene.CurrentIndex(), 2);
    carousel.unlockButton->Click();
    EXPECT_EQ(Tarvo::CoinManager::Instance()->Coins(), 0);
    EXPECT_EQ(Preferences::GetInt("Cheap"), 1);
    EXPECT_EQ(scene.sounds().unlock.simultaneousPlayCount, 1);
    EXPECT_TRUE(ShowcaseScene::Shown(carousel.selectButon));
    EXPECT_FALSE(ShowcaseScene::Shown(carousel.unlockButton));
    EXPECT_FALSE(ShowcaseScene::Shown(carousel.lockButton));
    EXPECT_FALSE(carousel.priceText->gameObject().activeSelf()) << "the price makes way";
    EXPECT_FALSE(carousel.characterProgressText->gameObject().activeSelf()) << "so do the cards";
    ASSERT_TRUE(carousel.ownedText->gameObject().activeSelf());
    EXPECT_EQ(carousel.ownedText->text, "OWNED");
    scene.harness.Frames(2);
    EXPECT_FALSE(carousel.priceText->gameObject().activeSelf()) << "on the next frames too";
    EXPECT_EQ(Preferences::GetString("UnlockedCharacters"), "0,1,2") << "listed already";
    EXPECT_EQ(scene.roster->CurrentCharacterIndex(), 0) << "buying never selects";
    EXPECT_EQ(scene.roster->SavedCharacterIndex(), 0);
    EXPECT_EQ(scene.cards->characters[2].cardsAchieved, 3) << "no cards spent";
}

// Buys "Cheap" with a saved game in `file` and is killed the moment the coins are spent.
[[noreturn]] void KilledWhileBuying(const std::filesystem::path& file) {
    ShowcaseScene scene({.coins = 100, .unlocked = "0,1,2", .cards = {0, 0, 3}});
    // Switched after the scene is built, so the scene's own setup goes to the earlier store and
    // the purchase goes to the file.
    Preferences::Use(lf::PrefsStore::Open(file));
    CharacterScroller& carousel = scene.carousel();
    carousel.nextButton->Click();
    carousel.nextButton->Click();
    scene.harness.Seconds(0.5);
    // SIGKILL can't be caught, so no destructor or late save runs. What the file holds afterwards
    // is what had reached it when the coin change was announced.
    Tarvo::CoinManager::CoinsUpdated().Add([](int) { raise(SIGKILL); });
    carousel.unlockButton->Click();
    // Reached only if the kill never came. Leaving with a plain exit status makes the parent's
    // signal check fail, and _exit keeps the child from running the test program's exit handlers.
    _exit(2);
}

// Payment and ownership must reach the file together. A kill at the moment the coins change has to
// leave both as before: 100 coins and no \"Cheap\".
TEST(CharacterPanel, AKillWhileACarIsBoughtLeavesItUnboughtAndTheCoinsKept) {
    // mkdtemp replaces the X characters in place, so it needs a writable string, and `folder` then
    // holds the real path.
    std::string folder = (std::filesystem::temp_directory_path() / "lanefire-buy-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(folder.data()));
    const std::filesystem::path file = lf::PrefsFileIn(folder);
    {
        // Seeds the file with the same coins and unlocked list as the child's scene. The block
        // ends this handle before the fork, so the child doesn't inherit it.
        auto store = lf::PrefsStore::Open(file);
        store->SetInt(Tarvo::CoinManager::PPK_COINS, 100);
        store->SetString(CharacterManager::UNLOCKED_CHARACTERS_KEY, "0,1,2");
    }
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // The child never comes back from this call, so only the parent goes on to the checks.
    if (child == 0) KilledWhileBuying(file);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Insists on death by SIGKILL, because a child that crashed or exited by itself would also
    // leave the file unchanged and prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // Opened anew so that the values come from the file the child left and not from this process's
    // memory.
    auto store = lf::PrefsStore::Open(file);
    EXPECT_EQ(store->GetInt(Tarvo::CoinManager::PPK_COINS), 100);
    EXPECT_EQ(store->GetInt("Cheap"), 0) << "not owned without its payment";
    store.reset();
    std::filesystem::remove_all(folder);
}

// Moving to a character only views it; the select button makes it the driven one, both in the
// roster and in the preferences.
TEST(CharacterPanel, ChoosingMakesItTheCurrentAndStoredCharacterAndMarksItAsDriven) {
    ShowcaseScene scene({.unlocked = "0,1"});
    CharacterScroller& carousel = scene.carousel();
    carousel.nextButton->Click();
    scene.harness.Seconds(0.5);
    EXPECT_EQ(carousel.ownedText->text, "OWNED");
    carousel.selectButon->Click();
    EXPECT_EQ(scene.roster->CurrentCharacterIndex(), 1);
    EXPECT_EQ(Preferences::GetInt("TARVO_CURRENT_CHARACTER"), 1);
    EXPECT_TRUE(scene.harness.log().Contains("Replace Mesh here"));
    EXPECT_EQ(carousel.ownedText->text, "YOU DRIVE THIS CAR") << "marked as the one you drive";
    // Returns to character 0 to show that the mark moved to 1 instead of being added there.
    carousel.previousButton->Click();
    scene.harness.Seconds(0.5);
    EXPECT_EQ(carousel.ownedText->text, "OWNED") << "the first is no longer driven";
}

}  // namespace
