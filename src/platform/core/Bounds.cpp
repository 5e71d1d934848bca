#include "platform/core/Bounds.h"

#include <cmath>

namespace lf {

bool Bounds::Contains(Vec3 point) const {
    const Vec3 low = min();
    const Vec3 high = max();
    return point.x >= low.x && point.y >= low.y && point.z >= low.z && point.x <= high.x &&
           point.y <= high.y && point.z <= high.z;
}

Bounds Bounds::Transformed(const Mat4& matrix) const {
    // The extents along each world axis are the absolute sums of the rotated half-axes.
    const Vec3 newCenter = Vec3(matrix * Vec4(center, 1.0f));
    Vec3 newExtents{0, 0, 0};
    for (int axis = 0; axis < 3; ++axis) {
        const Vec3 column = Vec3(matrix[axis]);
        newExtents += glm::abs(column) * extents[axis];
    }
    return {newCenter, newExtents};
}

}  // namespace lf
