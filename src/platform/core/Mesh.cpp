/*
 * Computes face normals and bounds and checks that a mesh's arrays agree in size.
 */
#include "platform/core/Mesh.h"

namespace lf {

Vec3 FaceNormal(Vec3 a, Vec3 b, Vec3 c) {
    // The order of the operands sets the side: a at the origin, b on +x and c on +y give -z.
    const Vec3 n = glm::cross(c - a, b - a);
    const float length = glm::length(n);
    return length > 0 ? n / length : Vec3(0, 0, 0);
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real point keeps the origin out of the box.
    Vec3 low = positions.front();
    Vec3 high = positions.front();
    for (const Vec3& p : positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    bounds_ = Bounds::FromMinMax(low, high);
}

bool Mesh::IsValid() const {
    const std::size_t count = positions.size();
    if (normals.size() != count) return false;
    if (!colors.empty() && colors.size() != count) return false;
    if (!uvs.empty() && uvs.size() != count) return false;
    if (indices.size() % 3 != 0) return false;
    for (std::uint32_t index : indices) {
        if (index >= count) return false;
    }
    return true;
}

}  // namespace lf
