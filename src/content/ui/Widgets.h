#pragma once

#include <string>

#include "content/ui/Layout.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace lf {
class Button;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Text;
class Transform;
}  // namespace lf

// The few pieces every screen is made of, on the 1080 x 1920 reference canvas, each at its place
// in its parent.
namespace content::ui {

// An empty rectangle: a group that is shown and hidden as a whole.
lf::RectTransform& Group(const std::string& name, lf::Transform& parent, const Place& place);
// A group filling its parent.
lf::RectTransform& FullGroup(const std::string& name, lf::Transform& parent);
// A plain coloured rectangle; it lets pointers through unless `blocksPointer`.
lf::Image& Panel(const std::string& name, lf::Transform& parent, const Place& place,
                 lf::Color colour, bool blocksPointer = false);
// A backdrop over the whole parent that keeps taps from what lies under it.
lf::Image& Dimmer(lf::Transform& parent);
// Bold text with a shadow, so it reads on any background.
lf::Text& Label(const std::string& name, lf::Transform& parent, const Place& place,
                const std::string& content, float fontSize, lf::Color colour = lf::kWhite);
// A coloured button with its label; every button clicks audibly.
lf::Button& TextButton(const std::string& name, lf::Transform& parent, const Place& place,
                       const std::string& label, lf::Color face, float fontSize = 64);
// The label that TextButton gave the button.
lf::Text& LabelOf(const lf::Button& button);
// A bar on a faint track; its fill reaches across as the value grows.
lf::Slider& Bar(const std::string& name, lf::Transform& parent, const Place& place, lf::Color fill);
// The heading at the top of a panel's card, and the button that closes the panel at its foot.
lf::Text& Heading(lf::Transform& card, const std::string& text, float fontSize = 80);
lf::Button& CloseButton(lf::Transform& card);
// The bar across the top of a screen.
lf::Image& TopBar(const std::string& name, lf::Transform& canvas);
// The coin icon and the balance on the left of a top bar, with room for the largest balance;
// past that it shrinks.
lf::Text& Balance(lf::Transform& bar);
// The small coin and card pictures.
lf::GameObject& CoinIcon(lf::Transform& parent, lf::Vec2 anchor, lf::Vec2 position, float size);
lf::GameObject& CardIcon(const std::string& name, lf::Transform& parent, lf::Vec2 anchor,
                         lf::Vec2 position, float height);

}  // namespace content::ui
