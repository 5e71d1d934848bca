#pragma once

#include <string>
#include <string_view>

namespace lf {

// The game's name, which the app gives the engine at start-up, before it opens anything: the
// engine writes it where a player or a file meets it (folders, the replay header, the
// simulated network's texts). Until then it is "Game".
void SetGameName(std::string_view name);
// As written for people: "Lanefire".
const std::string& GameName();
// In lower case, for folders and file headers: "lanefire".
const std::string& GameFolderName();
// In upper case, for environment variables: "LANEFIRE".
const std::string& GameVariablePrefix();

}  // namespace lf
