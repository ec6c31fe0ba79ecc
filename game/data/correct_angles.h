#pragma once
// The angles a part is judged by: where a direction from the face's centre points, as
// the horizontal and vertical angles, in degrees, that aiming compares.

#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace game {

// x = asin of the direction's sideways share; y = the rise over the depth towards the
// viewer (-z), 90 when the direction has no depth. Any length but zero.
engine::Vec2 CorrectAnglesOf(engine::Vec3 direction);

}  // namespace game
