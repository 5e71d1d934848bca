/*
 * Compares two vectors axis by axis within a tolerance, so a failed test shows which component
 * differs.
 */
#pragma once

#include <gtest/gtest.h>

#include "platform/core/Math.h"

namespace lf::testing {

inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace lf::testing
