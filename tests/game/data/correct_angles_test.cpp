// The angles a part is judged by, from the direction to where it belongs: both the
// aiming input and the parts controller take them from here, so a flipped sign or a
// swapped axis shows up as a wrong row.

#include "game/data/correct_angles.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using engine::Vec3;

struct AngleCase {
    const char* what;
    Vec3 direction;
    Vec2 angles;
};

TEST(CorrectAngles, FromTheDirectionTowardsWherePartBelongs) {
    const AngleCase cases[] = {
        {"straight at the viewer", {0, 0, -1}, {0, 0}},
        {"up and forward", {0, 1, -1}, {0, 45}},
        {"down and forward", {0, -1, -1}, {0, -45}},
        {"right and forward", {1, 0, -1}, {45, 0}},
        {"left and forward", {-1, 0, -1}, {-45, 0}},
        {"a third sideways", {0.5f, 0, -0.8660254f}, {30, 0}},
        {"length does not count", {0, 3, -3}, {0, 45}},
        {"up and away from the viewer", {0, 1, 1}, {0, -45}},
        {"down and away from the viewer", {0, -1, 1}, {0, 45}},
        {"no depth, straight up", {0, 1, 0}, {0, 90}},
        {"no depth, straight down", {0, -1, 0}, {0, 90}},
        {"no depth, right", {1, 0, 0}, {90, 90}},
        {"no depth, left", {-1, 0, 0}, {-90, 90}},
        {"a hair of depth forward", {0, 1, -1e-20f}, {0, 90}},
        {"a hair of depth away", {0, 1, 1e-20f}, {0, -90}},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 got = game::CorrectAnglesOf(c.direction);
        EXPECT_NEAR(got.x, c.angles.x, 1e-3f);
        EXPECT_NEAR(got.y, c.angles.y, 1e-3f);
    }
}

}  // namespace
