/*
 * Swaps a renderer's shared material for a private copy the first time a caller asks for one to
 * change, and keeps the static list of enabled renderers that the frame renderer walks when it
 * collects draw items.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/BlockPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/MeshHolder.h"

namespace lf {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    // Clearing the flag makes the next material() call copy this new material rather than hand out
    // the shared one.
    ownsMaterial_ = false;
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (!ownsMaterial_) {
        // Objects made in play copy their materials here, so the copies reuse freed memory.
        const BlockAllocator<Material> pooled;
        sharedMaterial_ = sharedMaterial_ ? std::allocate_shared<Material>(pooled, *sharedMaterial_)
                                          : std::allocate_shared<Material>(pooled);
        ownsMaterial_ = true;
    }
    return sharedMaterial_;
}

void MeshRenderer::OnEnable() {
    enabled_.push_back(this);
}

void MeshRenderer::OnDisable() {
    std::erase(enabled_, this);
}

Bounds MeshRenderer::bounds() const {
    const MeshHolder* filter = GetComponent<MeshHolder>();
    if (!filter || !filter->sharedMesh()) return {transform().position(), {0, 0, 0}};
    return filter->sharedMesh()->bounds().Transformed(transform().localToWorldMatrix());
}

}  // namespace lf
