#pragma once

#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/core/Mesh.h"

namespace lf {

// Simple solids centred on the origin, with normals and bounds, without colours. Curved
// surfaces are smooth-shaded, flat faces get their own vertices.
Mesh BoxMesh(Vec3 size);
// Upright along y.
Mesh CylinderMesh(float radius, float height, int segments = 16);
Mesh SphereMesh(float radius, int segments = 16, int rings = 8);
// A ramp: full base, full back face at +z, sloping from the bottom front edge to the top
// back edge.
Mesh WedgeMesh(Vec3 size);

// Combines parts into one mesh, each placed by its own transform and painted its own colour
// (times any colours the part has), so a vehicle or a tree is one mesh built in code.
class MeshBuilder {
  public:
    MeshBuilder& Add(const Mesh& part, const Mat4& placement, Color color = kWhite);
    MeshBuilder& Add(const Mesh& part, Vec3 position, Color color = kWhite,
                     Vec3 eulerDegrees = {0, 0, 0}, Vec3 scale = {1, 1, 1});
    std::shared_ptr<Mesh> Build(std::string name) const;

  private:
    Mesh mesh_;
};

}  // namespace lf
