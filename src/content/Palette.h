#pragma once

#include "platform/core/Color.h"

// Colours that read well from a chase camera: a dark road, bright traffic, a gold coin.
namespace content::palette {

inline constexpr lf::Color kAsphalt{0.22f, 0.23f, 0.26f, 1};
inline constexpr lf::Color kLaneMark{0.95f, 0.95f, 0.90f, 1};
inline constexpr lf::Color kShoulder{0.85f, 0.35f, 0.25f, 1};
inline constexpr lf::Color kGrass{0.35f, 0.62f, 0.28f, 1};
inline constexpr lf::Color kSand{0.90f, 0.76f, 0.50f, 1};
inline constexpr lf::Color kBark{0.42f, 0.27f, 0.15f, 1};
inline constexpr lf::Color kLeaves{0.18f, 0.50f, 0.22f, 1};
inline constexpr lf::Color kPine{0.10f, 0.38f, 0.25f, 1};
inline constexpr lf::Color kCactus{0.30f, 0.58f, 0.30f, 1};
inline constexpr lf::Color kStone{0.55f, 0.55f, 0.58f, 1};
inline constexpr lf::Color kRedRock{0.72f, 0.38f, 0.24f, 1};
inline constexpr lf::Color kMetal{0.35f, 0.37f, 0.40f, 1};
inline constexpr lf::Color kLampLight{1.0f, 0.92f, 0.60f, 1};
inline constexpr lf::Color kGlass{0.15f, 0.20f, 0.28f, 1};
inline constexpr lf::Color kTyre{0.08f, 0.08f, 0.08f, 1};
inline constexpr lf::Color kIndicatorRest{0.45f, 0.25f, 0.05f, 1};
inline constexpr lf::Color kIndicatorLit{1.0f, 0.60f, 0.05f, 1};
inline constexpr lf::Color kGold{1.0f, 0.80f, 0.15f, 1};
inline constexpr lf::Color kRocketRed{0.90f, 0.15f, 0.12f, 1};
inline constexpr lf::Color kWarningYellow{1.0f, 0.82f, 0.10f, 1};
inline constexpr lf::Color kWhitePaint{0.95f, 0.95f, 0.95f, 1};

// The interface: dark backings under light text, so it reads on sky, sand and grass alike.
inline constexpr lf::Color kBacking{0.06f, 0.08f, 0.13f, 0.72f};
inline constexpr lf::Color kPanel{0.10f, 0.13f, 0.22f, 1};
inline constexpr lf::Color kDim{0, 0, 0, 0.55f};
inline constexpr lf::Color kTextShadow{0, 0, 0, 0.8f};
inline constexpr lf::Color kPlay{0.20f, 0.72f, 0.32f, 1};
inline constexpr lf::Color kAction{0.18f, 0.48f, 0.90f, 1};
inline constexpr lf::Color kQuiet{0.36f, 0.40f, 0.50f, 1};
inline constexpr lf::Color kSwitchOn{0.20f, 0.72f, 0.32f, 1};
inline constexpr lf::Color kSwitchOff{0.55f, 0.22f, 0.22f, 1};
inline constexpr lf::Color kCard{0.45f, 0.30f, 0.85f, 1};
inline constexpr lf::Color kGauge{0.20f, 0.85f, 0.95f, 1};
inline constexpr lf::Color kTrack{1, 1, 1, 0.18f};
inline constexpr lf::Color kHint{0.80f, 0.86f, 0.95f, 1};
// The frame of the keys' and pads' focus: bright against every button face and backing.
inline constexpr lf::Color kFocus{1.0f, 0.92f, 0.35f, 1};

}  // namespace content::palette
