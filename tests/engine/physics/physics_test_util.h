/*
 * Compares a raycast result with expected values one component at a time, so a failure message
 * names the field and axis that is off; ExpectHit hands its vectors to ExpectNearVec and compares
 * the distance itself.
 */
#pragma once
// Shared checks for the collider tests.

#include <gtest/gtest.h>

#include "engine/math/vec3.h"
#include "engine/physics/raycast_hit.h"

namespace engine::testing {

inline void ExpectNearVec(Vec3 actual, Vec3 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what << ".x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what << ".y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what << ".z";
}

// Leaves triangleIndex unchecked, so a mesh test has to compare that itself.
inline void ExpectHit(const RaycastHit& hit, Vec3 point, Vec3 normal, float distance,
                      float tolerance = 1e-4f) {
    ExpectNearVec(hit.point, point, tolerance, "point");
    ExpectNearVec(hit.normal, normal, tolerance, "normal");
    EXPECT_NEAR(hit.distance, distance, tolerance) << "distance";
}

}  // namespace engine::testing
