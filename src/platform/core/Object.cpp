#include "platform/core/Object.h"

namespace lf {

ObjectId ObjectRegistry::Register() {
    if (!freeSlots_.empty()) {
        const std::uint32_t slot = freeSlots_.back();
        freeSlots_.pop_back();
        return {slot, generations_[slot]};
    }
    generations_.push_back(1);
    // Every slot may come free at once: the list grows with the slots, never on a release.
    freeSlots_.reserve(generations_.capacity());
    return {static_cast<std::uint32_t>(generations_.size() - 1), 1};
}

void ObjectRegistry::Release(ObjectId id) {
    if (!IsAlive(id)) return;
    std::uint32_t& generation = generations_[id.slot];
    generation = generation == UINT32_MAX ? 1 : generation + 1;
    freeSlots_.push_back(id.slot);
}

}  // namespace lf
