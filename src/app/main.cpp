/*
 * Turns the command line into an exit code: 2 with a hint on stderr when parsing reports an error,
 * 0 after help or version, otherwise whatever Run returns. An error is handled before help, and
 * help before version.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/ReplaySession.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const lf::app::ParsedOptions parsed = lf::app::ParseOptions(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "lanefire: %s\nlanefire --help lists the options.\n",
                     parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s", lf::app::Usage().c_str());
        return 0;
    }
    if (parsed.options.version) {
        std::printf("lanefire %s\n", lf::app::GameVersion());
        return 0;
    }
    return lf::app::Run(parsed.options);
}
