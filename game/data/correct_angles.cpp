#include "game/data/correct_angles.h"

#include "engine/math/math_util.h"
#include "engine/math/portable_math.h"

namespace game {

engine::Vec2 CorrectAnglesOf(engine::Vec3 direction) {
    engine::Vec3 n = direction.Normalized();
    // Clamped: rounding can push a unit x a hair past 1, where asin has no answer.
    float horizontal = engine::portable::Asin(engine::Clamp(n.x, -1.0f, 1.0f)) * engine::kRad2Deg;
    float vertical = n.z == 0.0f ? 90.0f : engine::portable::Atan(n.y / -n.z) * engine::kRad2Deg;
    return {horizontal, vertical};
}

}  // namespace game
