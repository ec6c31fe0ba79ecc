/*
 * Scores a landing by its distance from the correct angles, measured in half judge boxes, and
 * describes the condition as text.
 */
#include "game/judge/position_condition.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/math/math_util.h"
#include "game/data/consts.h"

namespace game {

int PositionCondition::CalcScoreWith(engine::Vec2 angles) const {
    float h = std::fabs(correctAngles.x - angles.x) / (Consts::FACE_PARTS_ROT_JUDGE_RANGE_H * 0.5f);
    float v = std::fabs(correctAngles.y - angles.y) / (Consts::FACE_PARTS_ROT_JUDGE_RANGE_V * 0.5f);
    // The worse axis decides, so a perfect horizontal hit cannot make up for a vertical miss.
    float r = std::max(h, v);
    const int best = Consts::JUDGE_POSITION_CONDITION_SCORE;
    if (r < 1.0f) return best;
    // Past the score's own value in ratio the score turns into a growing penalty.
    if (r > static_cast<float>(best)) return -engine::RoundToInt(r);
    // At r = 1 the quotient still equals best, so the box edge makes no step. At r = best it is
    // down to 1, and just beyond that the result jumps to about -best.
    return engine::RoundToInt(static_cast<float>(best) / r);
}

std::string PositionCondition::ToString() const {
    return fmt::format("Position condition for {}, correct is ({:.1f}, {:.1f})",
                       FacePartsTypeName(targetType), correctAngles.x, correctAngles.y);
}

}  // namespace game
