/*
 * Checks the arithmetic of Row, Column and Inset on plain values, with no scene or engine. Each
 * returns Place values, which ExpectPlace compares field by field.
 */
#include <gtest/gtest.h>

#include "content/ui/Layout.h"

namespace {

using content::ui::Column;
using content::ui::Inset;
using content::ui::Place;
using content::ui::Row;
using lf::Vec2;

void ExpectPlace(const Place& place, Vec2 anchor, Vec2 position, Vec2 size) {
    EXPECT_EQ(place.anchor, anchor);
    EXPECT_FLOAT_EQ(place.position.x, position.x);
    EXPECT_FLOAT_EQ(place.position.y, position.y);
    EXPECT_FLOAT_EQ(place.size.x, size.x);
    EXPECT_FLOAT_EQ(place.size.y, size.y);
}

// Cells of different widths: each starts a gap after the last ends, and the row's middle is the
// strip's, wherever the strip stands.
TEST(Layout, ARowPutsItsCellsSideBySideAroundTheStripsCentre) {
    // The cells and gaps take 100 + 300 + 200 + 2 * 20 = 640, half of it 320, so the row runs from
    // -220 to 420.
    const Place strip{content::ui::kBottom, {100, 250}, {1040, 140}};
    const auto [a, b, c] = Row(strip, {100, 300, 200}, 20);
    ExpectPlace(a, strip.anchor, {100 - 320 + 50, 250}, {100, 140});
    ExpectPlace(b, strip.anchor, {100 - 320 + 120 + 150, 250}, {300, 140});
    ExpectPlace(c, strip.anchor, {100 + 320 - 100, 250}, {200, 140});
}

TEST(Layout, AColumnStacksItsCellsFromTheTopAroundTheStripsCentre) {
    // The parts fill the strip exactly: 170 + 12 + 26 = 208. Its top is -329 + 104 = -225, so the
    // centres are -225 - 85 = -310 and -225 - 182 - 13 = -420.
    const Place strip{content::ui::kTopLeft, {170, -329}, {280, 208}};
    const auto [board, bar] = Column(strip, {170, 26}, 12);
    ExpectPlace(board, strip.anchor, {170, -310}, {280, 170});
    ExpectPlace(bar, strip.anchor, {170, -420}, {280, 26});
}

TEST(Layout, AnInsetPartKeepsItsMarginFromTheEdgesOfItsAnchor) {
    const Vec2 margin{30, 40};
    const Vec2 size{200, 100};
    const struct {
        Vec2 anchor;
        // At an edge the centre lies margin plus half the size inwards: 30 + 100 = 130 and 40 + 50
        // = 90. On a centred axis the margin is a plain offset.
        Vec2 position;
    } cases[] = {
        {content::ui::kTopLeft, {130, -90}},   {content::ui::kTopRight, {-130, -90}},
        {content::ui::kBottomLeft, {130, 90}}, {content::ui::kBottomRight, {-130, 90}},
        {content::ui::kTop, {30, -90}},        {content::ui::kLeft, {130, 40}},
        {content::ui::kCentre, {30, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anchor.x << ", " << c.anchor.y);
        ExpectPlace(Inset(c.anchor, margin, size), c.anchor, c.position, size);
    }
}

}  // namespace
