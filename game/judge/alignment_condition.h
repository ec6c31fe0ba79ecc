#pragma once
// AlignmentCondition: scores how well a pair of parts lines up, by their vertical
// angles (eyes, eyebrows) or horizontal angles (nose and lips). Built from a row of
// the alignment table.

#include <array>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "game/data/face_parts_type.h"

namespace game {

class AlignmentCondition {
  public:
    AlignmentCondition() = default;
    AlignmentCondition(FacePartsType type1, FacePartsType type2) : targetTypes{type1, type2} {}
    AlignmentCondition(FacePartsType type1, FacePartsType type2, bool vFlag)
        : targetTypes{type1, type2}, isVertical(vFlag) {}
    // {first, second[, orientation > 0 vertical]}; fewer than two values: the defaults.
    explicit AlignmentCondition(const std::vector<int>& rawData);

    // angles1 belong to targetTypes[0], angles2 to targetTypes[1].
    int CalcScoreWith(engine::Vec2 angles1, engine::Vec2 angles2) const;
    // "Vertical alignment condition for Eye_Left and Eye_Right".
    std::string ToString() const;

    const std::array<FacePartsType, 2>& TargetTypes() const { return targetTypes; }
    bool IsVertical() const { return isVertical; }

  private:
    int CalcAlignmentScore(float angle1, float angle2, float tUnit) const;

    std::array<FacePartsType, 2> targetTypes{FacePartsType::Nose, FacePartsType::Mouth};
    bool isVertical = true;
};

}  // namespace game
