#include "platform/core/GameName.h"

#include "app/Runner.h"

namespace {

// Every test sees the engine as the game names it at start-up.
[[maybe_unused]] const bool kNamed = (lf::SetGameName(lf::app::kGameName), true);

}  // namespace
