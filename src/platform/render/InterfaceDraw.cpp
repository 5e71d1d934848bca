/*
 * Keeps each shown layer listed once; showing it again leaves its place unchanged.
 */
#include "platform/render/InterfaceDraw.h"

#include <algorithm>

namespace lf {

void InterfaceLayer::Show() {
    if (std::find(shown_.begin(), shown_.end(), this) == shown_.end()) shown_.push_back(this);
}

void InterfaceLayer::Hide() {
    std::erase(shown_, this);
}

}  // namespace lf
