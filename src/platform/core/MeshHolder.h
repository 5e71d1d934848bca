#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Mesh.h"

namespace lf {

// Holds the mesh that the object's renderer draws. Meshes are shared between objects.
class MeshHolder final : public Component {
  public:
    MeshHolder() = default;
    explicit MeshHolder(std::shared_ptr<Mesh> mesh) : sharedMesh_(std::move(mesh)) {}

    const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { sharedMesh_ = std::move(mesh); }

  private:
    std::shared_ptr<Mesh> sharedMesh_;
};

}  // namespace lf
