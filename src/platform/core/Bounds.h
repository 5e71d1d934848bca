#pragma once

#include "platform/core/Math.h"

namespace lf {

// An axis-aligned box given by its centre and half its size.
struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};

    static Bounds FromMinMax(Vec3 min, Vec3 max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool Contains(Vec3 point) const;
    // The box that holds this one after `matrix` moves, turns and scales it.
    Bounds Transformed(const Mat4& matrix) const;
};

}  // namespace lf
