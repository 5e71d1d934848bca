#pragma once

#include <memory>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace lf {

// Draws the mesh of the object's MeshHolder with one material. Disabled, it is not drawn.
class MeshRenderer final : public Component {
  public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material)
        : sharedMaterial_(std::move(material)) {}

    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of its material, made on first use, so that changing it
    // leaves every other renderer of the shared material alone.
    const std::shared_ptr<Material>& material();

    // World-space box around the mesh as the transform places it; an object without a mesh
    // gives an empty box at its position.
    Bounds bounds() const;

    // Enabled renderers on active objects, for the renderer to draw.
    static const std::vector<MeshRenderer*>& enabledRenderers() { return enabled_; }
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<Material> sharedMaterial_;
    bool ownsMaterial_ = false;

    static inline std::vector<MeshRenderer*> enabled_;
};

}  // namespace lf
