/*
 * Destroys records explicitly, because the vector's own teardown would ignore making order.
 */
#include "platform/core/SceneContext.h"

namespace lf {

SceneContext::~SceneContext() {
    for (auto key = made_.rbegin(); key != made_.rend(); ++key) records_[*key].reset();
}

}  // namespace lf
