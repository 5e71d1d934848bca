/*
 * Forwards a component's transform and tag queries to its game object, so it must be attached
 * first; enabling goes through the current World.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace lf {

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}
void Component::SetEnabled(bool enabled) {
    World::Current().SetEnabled(*this, enabled);
}

}  // namespace lf
