#pragma once
// RelationCondition: scores an ordered pair of parts, either the first above the
// second (vertical) or the two mirrored about the face's centre line with the first
// on the smaller-x side (horizontal). Built from a row of the relation table.

#include <array>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "game/data/face_parts_type.h"

namespace game {

class RelationCondition {
  public:
    RelationCondition() = default;
    RelationCondition(FacePartsType type1, FacePartsType type2) : targetTypes{type1, type2} {}
    RelationCondition(FacePartsType type1, FacePartsType type2, bool vFlag)
        : targetTypes{type1, type2}, isVertical(vFlag) {}
    // {first, second[, orientation > 0 vertical]}; fewer than two values: the defaults.
    explicit RelationCondition(const std::vector<int>& rawData);

    // angles1 belong to targetTypes[0], angles2 to targetTypes[1].
    int CalcScoreWith(engine::Vec2 angles1, engine::Vec2 angles2) const;
    // "Vertical relation condition for Nose and Mouth".
    std::string ToString() const;

    const std::array<FacePartsType, 2>& TargetTypes() const { return targetTypes; }
    bool IsVertical() const { return isVertical; }

  private:
    int CalcVerticalRelationScore(float angle1, float angle2) const;
    int CalcHorizontalRelationScore(float angle1, float angle2) const;

    std::array<FacePartsType, 2> targetTypes{FacePartsType::Nose, FacePartsType::Mouth};
    bool isVertical = true;
};

}  // namespace game
