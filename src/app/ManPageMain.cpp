#include <cstdio>

#include "app/ManPage.h"

// Writes lanefire(6) to the standard output, for the build to install.
int main() {
    std::fputs(lf::app::ManPage().c_str(), stdout);
    return 0;
}
