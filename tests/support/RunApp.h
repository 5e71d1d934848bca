#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace lf::testing {

struct AppResult {
    int exitCode;
    std::string output;  // standard output and error together
};

// Runs the real game binary with `arguments`, never on a display, after `environment`
// (assignments for env), and gives back its exit code and everything it printed. Its log file
// goes to a state folder of the tests', not the player's, unless `environment` names one.
inline AppResult RunApp(const std::string& arguments, const std::string& environment = "") {
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY "
        "XDG_STATE_HOME=/tmp/lanefire-tests-state " +
        environment + " " LANEFIRE_APP_PATH " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 256> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    const int status = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace lf::testing
