#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"

namespace lf {

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    ownsMaterial_ = false;
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial_ = sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_)
                                          : std::make_shared<Material>();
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
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return {transform().position(), {0, 0, 0}};
    return filter->sharedMesh()->bounds().Transformed(transform().localToWorldMatrix());
}

}  // namespace lf
