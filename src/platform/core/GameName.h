#pragma once

#include <string>
#include <string_view>

namespace lf {

// The game's name, which the app gives the engine at start-up, before it opens anything: the
// engine writes it where a player or a file meets it (folders, the replay header, the
// simulated network's texts). Until then it is "Game".
void SetGameName(std::string_view name);
// As the app gave it, written for people: "Sunlane".
const std::string& GameName();
// In lower case, a dash for anything but letters and digits, for folders and file headers:
// "sunlane".
const std::string& GameFolderName();
// In upper case, an underscore for anything but letters and digits, for environment
// variables: "SUNLANE".
const std::string& GameVariablePrefix();

}  // namespace lf
