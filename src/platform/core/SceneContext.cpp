#include "platform/core/SceneContext.h"

namespace lf {

SceneContext::~SceneContext() {
    // Records go in the reverse order of their making, as statics of one file would.
    for (auto key = made_.rbegin(); key != made_.rend(); ++key) records_[*key].reset();
}

}  // namespace lf
