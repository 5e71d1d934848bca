/*
 * Checks the UI layer from layout through draw list to touch. Widgets are laid out in canvas units
 * and the canvas turns them into screen pixels; the expected numbers are for half scale, where
 * 1080 x 1920 units fill a 540 x 960 screen with y growing upward. Tests read a rectangle straight
 * after a change, rebuild the canvas and read its items, or send pointer phases through the router
 * and look at which buttons recorded a click. Column layouts and a button's settling need harness
 * time to pass first.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColumnLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMetrics.h"
#include "support/Harness.h"

namespace lf {
namespace {

void ExpectRect(const Rect& rect, Vec2 min, Vec2 size, const std::string& what) {
    EXPECT_NEAR(rect.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(rect.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(rect.size.x, size.x, 1e-3f) << what;
    EXPECT_NEAR(rect.size.y, size.y, 1e-3f) << what;
}

// Members are built in declared order before the constructor body runs, so the harness exists by
// the time the canvas object is created. Keep `harness` above `canvas`.
struct UiFixture : ::testing::Test {
    UiFixture() {
        Screen::SetSize(540, 960);  // half the reference size
        canvas.AddComponent<Canvas>();
    }

    // Anchors and pivot keep their defaults, which place the widget relative to its parent's
    // centre: position {0, 0} centres it there. Tests that need other anchors set them on the
    // returned reference.
    RectTransform& Widget(const std::string& name, Transform& parent, Vec2 position, Vec2 size) {
        auto& rect = GameObject::Create(name, parent).AddComponent<RectTransform>();
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect;
    }
    // A 200 × 100 button (on screen: 100 × 50 px) with its centre at a canvas point.
    Button& MakeButton(const std::string& name, Vec2 centre) {
        RectTransform& rect = Widget(name, canvas.transform(), {0, 0}, {200, 100});
        // Both anchors sit on the canvas's lower left corner, so the anchored position is simply a
        // canvas point. With the default central pivot, a button at {300, 300} covers x 200..400
        // and y 250..350.
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.anchoredPosition = centre;
        rect.gameObject().AddComponent<Image>();
        auto& button = rect.gameObject().AddComponent<Button>();
        button.onClick.Add([this, name] { clicks.push_back(name); });
        return button;
    }
    // A touch that begins and ends at one canvas point.
    void Tap(Vec2 canvasPoint) { Tap(canvasPoint, canvasPoint); }
    // The router takes screen pixels, so canvas points are halved; that factor holds only while
    // the screen is 540 x 960. No frame passes between the two phases.
    void Tap(Vec2 from, Vec2 to) {
        harness.Seconds(Button::kSettleSeconds);  // past the moment a new button ignores taps
        events.HandlePointer(0, PointerPhase::Began, from * 0.5f);
        events.HandlePointer(0, PointerPhase::Ended, to * 0.5f);
    }

    std::vector<std::string> clicks;
    testing::Harness harness;
    PointerRouter events;
    GameObject& canvas = GameObject::Create("Canvas");
};

// The scale blends the width and height ratios to the 1080 x 1920 reference: match 0 takes the
// width's, 1 the height's. At 0.5 the blend is geometric: 1080 x 480 has ratios 1 and 0.25, and
// the root of their product is 0.5, where a plain average would give 0.625.
TEST_F(UiFixture, TheCanvasScalesTheReferenceResolutionToTheScreen) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {{{1080, 1920}, 0.5f, 1},
                          {{540, 960}, 0.5f, 0.5f},
                          {{1080, 960}, 0.0f, 1},
                          {{1080, 960}, 1.0f, 0.5f},
                          {{1080, 480}, 0.5f, 0.5f}};
    Canvas& scaler = *canvas.GetComponent<Canvas>();
    for (const Case& c : cases) {
        Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.scaleFactor(), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(UiFixture, RectanglesFollowAnchorsPivotAndScale) {
    RectTransform& panel = Widget("panel", canvas.transform(), {0, 0}, {0, 0});
    panel.Stretch();
    ExpectRect(panel.screenRect(), {0, 0}, {540, 960}, "stretched over the screen");

    RectTransform& corner = Widget("corner", panel.transform(), {-20, -40}, {100, 60});
    // Anchor and pivot are both the top right corner, so the offset moves that corner: {540, 960}
    // less {10, 20} pixels is {530, 940}, and taking off the 50 x 30 size gives {480, 910}.
    corner.anchorMin = corner.anchorMax = corner.pivot = {1, 1};
    ExpectRect(corner.screenRect(), {480, 910}, {50, 30}, "hung from the top right corner");

    RectTransform& bar = Widget("bar", panel.transform(), {0, 100}, {-200, 50});
    // With the anchors apart in x, sizeDelta.x is added to the parent's width: 1080 - 200 = 880
    // units, or 440 pixels. In y they meet, so 50 is the plain height, centred 100 units up: 50 -
    // 12.5 = 37.5 pixels.
    bar.anchorMin = {0, 0};
    bar.anchorMax = {1, 0};
    ExpectRect(bar.screenRect(), {50, 37.5f}, {440, 25}, "stretched across, inset 100 each side");

    RectTransform& badge = Widget("badge", canvas.transform(), {0, 0}, {200, 200});
    RectTransform& dot = Widget("dot", badge.transform(), {50, 0}, {20, 20});
    // The badge becomes 200 * 2 * 0.5 = 200 pixels wide around {270, 480}. The dot's offset of 50
    // is multiplied alike and stays 50 pixels, which puts its centre at {320, 480}.
    badge.transform().SetLocalScale({2, 2, 1});
    ExpectRect(badge.screenRect(), {170, 380}, {200, 200}, "scaled about its centre");
    ExpectRect(dot.screenRect(), {310, 470}, {20, 20}, "the child scales with it");
    EXPECT_EQ(badge.size(), Vec2(200, 200)) << "the size in canvas units ignores the scale";
}

TEST_F(UiFixture, TheDrawListHoldsVisibleGraphicsBackToFront) {
    RectTransform& back = Widget("back", canvas.transform(), {0, 0}, {10, 10});
    back.gameObject().AddComponent<Image>();
    Widget("label", back.transform(), {0, 0}, {10, 10}).gameObject().AddComponent<Text>("hi");
    RectTransform& hidden = Widget("hidden", canvas.transform(), {0, 0}, {10, 10});
    hidden.gameObject().AddComponent<Image>();
    // An inactive object drops out of the list. Below, only the Image component is switched off:
    // the front object stays active, so its child's text is still listed.
    hidden.gameObject().SetActive(false);
    RectTransform& front = Widget("front", canvas.transform(), {0, 0}, {10, 10});
    front.gameObject().AddComponent<Image>().SetEnabled(false);
    Widget("front label", front.transform(), {0, 0}, {10, 10}).gameObject().AddComponent<Text>();
    canvas.GetComponent<Canvas>()->Rebuild();  // as the renderer does before drawing it

    std::vector<std::string> order;
    for (const CanvasItem& item : canvas.GetComponent<Canvas>()->items()) {
        order.push_back(item.graphic->gameObject().name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"back", "label", "front label"}));
}

TEST_F(UiFixture, AGraphicIsDrawnAtEveryScaleAboveIt) {
    RectTransform& group = Widget("group", canvas.transform(), {0, 0}, {100, 100});
    group.transform().SetLocalScale({2, 2, 1});
    RectTransform& label = Widget("label", group.transform(), {0, 0}, {40, 20});
    label.gameObject().AddComponent<Text>("pop");
    label.transform().SetLocalScale({1.5f, 1.5f, 1});
    canvas.GetComponent<Canvas>()->Rebuild();
    const CanvasItem& item = canvas.GetComponent<Canvas>()->items().front();
    EXPECT_FLOAT_EQ(item.pixelsPerUnit, 0.5f * 2 * 1.5f) << "the canvas's, the group's, its own";
    // 40 x 20 units at 1.5 pixels each are 60 x 30 pixels, centred on the screen's middle {270,
    // 480}.
    ExpectRect(item.screenRect, {240, 465}, {60, 30}, "scaled about the centre");
}

// The renderer sees only plain draw data: what each widget sets must reach it in pixels.
TEST_F(UiFixture, TheRendererGetsEachGraphicAsPlainDrawDataInPixels) {
    RectTransform& gauge = Widget("gauge", canvas.transform(), {0, 0}, {200, 100});
    Image& fill = gauge.gameObject().AddComponent<Image>();
    fill.type = ImageType::Filled;
    fill.fillMethod = FillStyle::Vertical;
    fill.SetFillAmount(0.25f);
    Widget("whole", canvas.transform(), {0, 0}, {10, 10}).gameObject().AddComponent<Image>();
    RectTransform& label = Widget("label", canvas.transform(), {0, 0}, {40, 20});
    Text& text = label.gameObject().AddComponent<Text>("a long label");
    text.fontSize = 30;
    text.shrinkToFit = true;
    text.bold = true;
    text.alignment = TextAlign::UpperRight;
    text.shadowColor = {0, 0, 0, 0.5f};
    text.shadowDistance = {4, -6};

    const std::span<const InterfaceItem> items = canvas.GetComponent<Canvas>()->Build(1);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, InterfaceItem::Kind::Image);
    EXPECT_FLOAT_EQ(items[0].image.fill, 0.25f);
    EXPECT_EQ(items[0].image.fillMethod, FillStyle::Vertical);
    // The rectangle is the whole gauge, 100 x 50 pixels around {270, 480}; the quarter fill
    // travels separately and does not shrink it.
    ExpectRect(items[0].screenRect, {220, 455}, {100, 50}, "the gauge on the screen");
    EXPECT_FLOAT_EQ(items[1].image.fill, 1) << "a simple image is drawn whole";
    const InterfaceItem& drawn = items[2];
    EXPECT_EQ(drawn.kind, InterfaceItem::Kind::Text);
    EXPECT_EQ(drawn.text.text, "a long label");
    EXPECT_TRUE(drawn.text.bold);
    EXPECT_EQ(drawn.text.alignment, TextAlign::UpperRight);
    // 40 is the label's width in canvas units. The expected size comes from TextMetrics itself, so
    // this checks the conversion to pixels; the next check shows that the text really shrank.
    EXPECT_FLOAT_EQ(drawn.text.pixels, TextMetrics::DrawnFontSize(text, 40) * 0.5f)
        << "shrunk to its place, at the canvas's scale";
    EXPECT_LT(drawn.text.pixels, 30 * 0.5f);
    EXPECT_EQ(drawn.text.shadowColor, Color(0, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(drawn.text.shadowOffset.x, 2);
    EXPECT_FLOAT_EQ(drawn.text.shadowOffset.y, -3);
}

// Between two frames an item is drawn from how the frame before drew it, as far as the fraction
// says; with no drawing of the frame before, or on a screen of another size, as it stands.
TEST_F(UiFixture, BetweenFramesAnItemBlendsFromHowTheFrameBeforeDrewIt) {
    Canvas& layer = *canvas.GetComponent<Canvas>();
    RectTransform& box = Widget("box", canvas.transform(), {0, 0}, {200, 100});
    box.gameObject().AddComponent<Image>();
    // Each call draws the current frame, and that drawing is also what the next frame blends from.
    // Several calls within one frame must leave the earlier frame's position alone.
    const auto drawnX = [&layer](float fraction) {
        return layer.Build(fraction)[0].screenRect.min.x;
    };
    harness.Frames(1);
    const float before = drawnX(1);
    harness.Frames(1);
    box.anchoredPosition.x = 100;  // 50 pixels on this screen
    EXPECT_FLOAT_EQ(drawnX(0), before);
    EXPECT_FLOAT_EQ(drawnX(0.5f), before + 25);
    EXPECT_FLOAT_EQ(drawnX(1), before + 50);

    // Two frames pass after the last drawing, so the frame just before this one has none. A blend
    // from x = 100 would give `before` + 25 instead.
    harness.Frames(2);
    box.anchoredPosition.x = 0;
    EXPECT_FLOAT_EQ(drawnX(0.5f), before) << "the frame before was not drawn";

    harness.Frames(1);
    box.anchoredPosition.x = 100;
    Screen::SetSize(1080, 1920);
    EXPECT_FLOAT_EQ(drawnX(0.5f), drawnX(1)) << "the screen changed its size";
}

TEST_F(UiFixture, AVerticalLayoutStacksItsShownRowsFromTheTop) {
    RectTransform& list = Widget("list", canvas.transform(), {0, 0}, {400, 1000});
    ColumnLayout& layout = list.gameObject().AddComponent<ColumnLayout>();
    layout.paddingTop = 10;
    layout.spacing = 20;
    std::vector<RectTransform*> rows;
    for (const float height : {100.0f, 50.0f, 80.0f}) {
        // The layout has to overwrite this position and width: each shown row ends up as wide as
        // the list, 400 units. The heights are kept.
        rows.push_back(&Widget("row", list.transform(), {300, 300}, {70, height}));
        rows.back()->gameObject().AddComponent<Image>();
    }
    rows[1]->gameObject().SetActive(false);
    harness.Frames(1);
    // The list spans canvas y 460..1460 (on screen, half that), x 340..740.
    ExpectRect(rows[0]->screenRect(), {170, 675}, {200, 50}, "first: under the padding");
    // The first row's bottom is at 1460 - 10 - 100 = 1350 units. This one's is at 1350 - 20 - 80 =
    // 1250, or 625 pixels: the hidden row costs neither height nor spacing.
    ExpectRect(rows[2]->screenRect(), {170, 625}, {200, 40}, "third: where the hidden one was");
}

TEST_F(UiFixture, ClickListenersRunInOrderOnlyWhenInteractable) {
    Button& play = MakeButton("play", {300, 300});
    std::vector<int> order;
    play.onClick.Add([&order] { order.push_back(2); });
    play.onClick.Add([&order] { order.push_back(3); });
    Tap({300, 300});
    EXPECT_EQ(clicks, std::vector<std::string>{"play"});
    EXPECT_EQ(order, (std::vector<int>{2, 3}));

    play.SetInteractable(false);
    Tap({300, 300});
    // Calling Click directly obeys the interactable flag too, not only touches through the router.
    play.Click();
    EXPECT_EQ(clicks.size(), 1u);
    play.SetInteractable(true);
    Tap({300, 300}, {600, 600});
    EXPECT_EQ(clicks.size(), 1u) << "a touch that leaves the button does not click it";
    // The button covers x 200..400, y 250..350, so this point is inside and {401, 300} one unit
    // past the right edge.
    Tap({390, 340});
    EXPECT_EQ(clicks.size(), 2u) << "inside, near the corner";
    Tap({401, 300});
    EXPECT_EQ(clicks.size(), 2u) << "just outside";
}

TEST_F(UiFixture, OnlyTheTopmostButtonIsClicked) {
    MakeButton("under", {300, 300});
    Button& over = MakeButton("over", {350, 300});
    Tap({320, 300});
    EXPECT_EQ(clicks, std::vector<std::string>{"over"}) << "the later sibling is drawn on top";

    over.SetInteractable(false);
    Tap({320, 300});
    EXPECT_EQ(clicks.size(), 1u) << "an inert button still covers the one below";

    over.gameObject().SetActive(false);
    Tap({320, 300});
    EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under"})) << "hidden, it takes nothing";

    // Showing the button again restarts its settling time; Tap waits that out, so the result below
    // depends on the raycast flag alone.
    over.gameObject().SetActive(true);
    over.SetInteractable(true);
    over.GetComponent<Image>()->raycastTarget = false;
    Tap({320, 300});
    EXPECT_EQ(clicks.back(), "under") << "a graphic that is no raycast target lets touches by";
}

TEST_F(UiFixture, ALabelOnAButtonClicksTheButton) {
    Button& buy = MakeButton("buy", {300, 300});
    RectTransform& label = Widget("label", buy.transform(), {0, 0}, {150, 80});
    label.gameObject().AddComponent<Text>("BUY");
    Tap({300, 300});
    EXPECT_EQ(clicks, std::vector<std::string>{"buy"});
}

// A button that comes into sight under a finger already on its way ignores it; one that has been
// in sight a moment takes taps, and a finger that came down before it showed never clicks it.
TEST_F(UiFixture, AButtonJustShownIgnoresATapThatBeginsBeforeItHasSettled) {
    Button& button = MakeButton("new", {300, 300});
    struct Case {
        double shownFor;
        bool clicks;
    };
    // Only the time before the touch begins counts: in the 0.2 case the finger stays down 0.5 s
    // more and still does not click. The cases put the settling time between 0.2 and 0.35 s.
    for (const Case c : {Case{0, false}, Case{0.2, false}, Case{0.35, true}, Case{2, true}}) {
        clicks.clear();
        button.gameObject().SetActive(false);
        button.gameObject().SetActive(true);
        harness.Seconds(c.shownFor);
        events.HandlePointer(0, PointerPhase::Began, {150, 150});
        harness.Seconds(0.5);
        events.HandlePointer(0, PointerPhase::Ended, {150, 150});
        EXPECT_EQ(clicks.size(), c.clicks ? 1u : 0u) << "shown for " << c.shownFor << " s";
    }
}

TEST_F(UiFixture, ButtonsTintTheirImageByState) {
    Button& button = MakeButton("tinted", {300, 300});
    Image& image = *button.GetComponent<Image>();
    image.color = {1, 0, 0, 1};
    EXPECT_EQ(image.drawColor(), Color(1, 0, 0, 1));
    harness.Seconds(Button::kSettleSeconds);
    events.HandlePointer(3, PointerPhase::Began, {150, 150});
    EXPECT_EQ(image.tint(), button.colors.pressed);
    events.HandlePointer(3, PointerPhase::Canceled, {150, 150});
    EXPECT_EQ(image.tint(), button.colors.normal);
    EXPECT_TRUE(clicks.empty());
    button.SetInteractable(false);
    EXPECT_EQ(image.tint(), button.colors.disabled);
    EXPECT_EQ(image.color, Color(1, 0, 0, 1)) << "the tint never overwrites the colour";
}

TEST(Widgets, FillAmountsAndBarValuesClamp) {
    testing::Harness harness;
    GameObject& object = GameObject::Create("gauge");
    Image& image = object.AddComponent<Image>();
    Slider& bar = object.AddComponent<Slider>();
    RectTransform& fill =
        GameObject::Create("fill", object.transform()).AddComponent<RectTransform>();
    bar.SetFillRect(&fill);
    std::vector<float> heard;
    bar.onValueChanged.Add([&heard](float value) { heard.push_back(value); });
    struct Case {
        float given;
        float kept;
    };
    // Each kept value differs from the one before it, so all four are announced, and listeners
    // hear the clamped value: 1.5 arrives as 1.
    for (const Case& c : {Case{0.25f, 0.25f}, Case{1.5f, 1}, Case{-0.5f, 0}, Case{1, 1}}) {
        image.SetFillAmount(c.given);
        EXPECT_FLOAT_EQ(image.fillAmount(), c.kept) << c.given;
        bar.SetValue(c.given);
        EXPECT_FLOAT_EQ(bar.value(), c.kept) << c.given;
        EXPECT_FLOAT_EQ(fill.anchorMax.x, c.kept) << c.given;
    }
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1, 0, 1}));
    // 7 clamps to 1, which the bar already holds, so the change is judged after clamping.
    bar.SetValue(7);
    EXPECT_EQ(heard.size(), 4u) << "no change, no news";
}

TEST(Widgets, AnImageTakesItsSpritesSize) {
    testing::Harness harness;
    GameObject& object = GameObject::Create("picture");
    RectTransform& rect = object.AddComponent<RectTransform>();
    // The rectangle starts out stretched, and SetNativeSize must still leave it at the sprite's 64
    // x 32, one unit for each texture pixel.
    rect.Stretch();
    Image& image = object.AddComponent<Image>();
    image.sprite = Sprite::Create(std::make_shared<Texture>(64, 32, TextureFormat::RGB24));
    image.SetNativeSize();
    EXPECT_EQ(rect.size(), Vec2(64, 32));
}

}  // namespace
}  // namespace lf
