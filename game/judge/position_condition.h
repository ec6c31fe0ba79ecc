#pragma once
// PositionCondition: scores how close a part landed to its own correct place, as an
// angle pair around the face's centre. Best inside the judge box, then falling, then
// a growing penalty. Which angles to feed it is the judge's business.

#include <string>

#include "engine/math/vec2.h"
#include "game/data/face_parts_type.h"

namespace game {

class PositionCondition {
  public:
    PositionCondition() = default;
    explicit PositionCondition(FacePartsType type) : targetType(type) {}
    PositionCondition(FacePartsType type, engine::Vec2 angles)
        : correctAngles(angles), targetType(type) {}

    int CalcScoreWith(engine::Vec2 angles) const;
    // "Position condition for Nose, correct is (12.0, -3.5)".
    std::string ToString() const;

    FacePartsType TargetType() const { return targetType; }

    engine::Vec2 correctAngles{};  // degrees; set by the judge once the face is loaded

  private:
    FacePartsType targetType = FacePartsType::Nose;
};

}  // namespace game
