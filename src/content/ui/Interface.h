#pragma once

class PlayerController;
class UIManager;

namespace content::ui {

// The whole interface: the main canvas with every screen and panel, the selection screen's
// canvas, the screens controller, the panel motion service and the desktop keys.
UIManager& BuildInterface(PlayerController& player);

}  // namespace content::ui
