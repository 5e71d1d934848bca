#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace lf {

// Triangles in the object's local space. Each triangle winds counter-clockwise as seen from
// the side its normal faces. Colours and uvs are optional: empty, or one per position.
class Mesh {
  public:
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Color> colors;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;  // three per triangle

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    std::size_t triangleCount() const { return indices.size() / 3; }
    // Positions, normals, colours and uvs agree in count and every index names a position.
    bool IsValid() const;

  private:
    Bounds bounds_;
};

// The outward normal of a counter-clockwise triangle in our left-handed world.
Vec3 FaceNormal(Vec3 a, Vec3 b, Vec3 c);

}  // namespace lf
