/*
 * Checks four small helpers: the seeded random numbers, rounding and angle wrapping, text
 * formatting with numbered placeholders, and named layers with their bit masks. Random keeps
 * global state, so its tests set the seed first and give the same results on every run.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Format.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace lf {
namespace {

TEST(Random, TheSameSeedGivesTheSameNumbers) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::value());
    // Seeding again rewinds the sequence, so the second run must match the first exactly, not just
    // nearly.
    Random::InitState(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::value(), first[static_cast<std::size_t>(i)]);
}

TEST(Random, RangesKeepTheirBounds) {
    Random::InitState(7);
    // Collects the distinct lanes drawn; all five must turn up, which shows that 0 and 4 are both
    // reachable.
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int lane = Random::Range(0, 5);
        ASSERT_GE(lane, 0);
        ASSERT_LT(lane, 5) << "the top of an integer range is excluded";
        seen.insert(lane);
        const float f = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0f + 1e-6f);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(Random::Range(3, 3), 3);
    // An empty or reversed integer range returns its first bound instead of failing.
    EXPECT_EQ(Random::Range(3, 1), 3);
    EXPECT_EQ(Random::Range(-5, -4), -5);
}

TEST(Math, RoundsHalvesToEven) {
    EXPECT_EQ(RoundToEven(2.5f), 2.0f);
    EXPECT_EQ(RoundToEven(3.5f), 4.0f);
    EXPECT_EQ(RoundToEven(-2.5f), -2.0f);
    EXPECT_EQ(RoundToEven(1.4f), 1.0f);
    EXPECT_EQ(WrapDegrees(-90.0f), 270.0f);
    // The wrapped range starts at 0, so whole turns come out as 0 and not 360.
    EXPECT_EQ(WrapDegrees(720.0f), 0.0f);
}

TEST(Format, ReplacesNumberedPlaceholders) {
    EXPECT_EQ(Format("✅ Card added to character {0}: {1}/{2}", 3, 4, 5),
              "✅ Card added to character 3: 4/5");
    EXPECT_EQ(Format("{1} before {0}", "a", "b"), "b before a");
    // A number without a matching argument and a name in braces both stay in the text as written.
    EXPECT_EQ(Format("kept {1} and {x}", 1), "kept {1} and {x}");
}

TEST(Layers, NamedLayersAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Nothing"), -1);
    const int layer = LayerMask::Define("CharacterSelectionUI");
    EXPECT_GE(layer, 8);
    // Defining a name again returns the layer it already has and does not use up another.
    EXPECT_EQ(LayerMask::Define("CharacterSelectionUI"), layer);
    EXPECT_EQ(LayerMask::LayerToName(layer), "CharacterSelectionUI");
    // Layer n is bit n of a mask, so Default, layer 0, contributes 1.
    EXPECT_EQ(LayerMask::GetMask({"Default", "CharacterSelectionUI"}), 1u | (1u << layer));
    EXPECT_EQ(LayerMask::kDefaultRaycastLayers & (1u << LayerMask::kIgnoreRaycast), 0u);
}

}  // namespace
}  // namespace lf
