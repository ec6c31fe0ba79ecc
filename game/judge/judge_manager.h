#pragma once
// JudgeManager: the scene's judge. Scores each part type once, when its first part
// is fixed on the face: its position, plus every relation and alignment whose other
// part is already on the face. The points go to the ScoreManager.

#include <array>
#include <map>
#include <vector>

#include "engine/math/vec2.h"
#include "game/core/singleton_component.h"
#include "game/data/consts.h"
#include "game/judge/alignment_condition.h"
#include "game/judge/position_condition.h"
#include "game/judge/relation_condition.h"

namespace game {

class JudgeManager : public SingletonComponent<JudgeManager> {
    FACESLING_COMPONENT(JudgeManager)

  public:
    static constexpr size_t kRelationCount = 7;   // rows of the relation table
    static constexpr size_t kAlignmentCount = 3;  // rows of the alignment table

    // Called for each default part while the face is set up, before play.
    void SetCorrectAnglesToPositionCondition(FacePartsType partsType, engine::Vec2 correctAngles);
    // Judges a part just fixed on the face at `angles` (degrees). A type already
    // judged is ignored.
    void CheckScore(FacePartsType partsType, engine::Vec2 angles);

    const PositionCondition& GetPositionCondition(FacePartsType type) const;
    bool IsPositionChecked(FacePartsType type) const;

  protected:
    void Init() override;

  private:
    using TypeIndexes = std::map<FacePartsType, std::vector<int>>;

    void InitConditions();
    void SetPartsConditionIndexes();
    std::vector<int>& GetOrCreateRelationIndexArray(FacePartsType partsType);
    std::vector<int>& GetOrCreateAlignmentIndexArray(FacePartsType partsType);
    int CheckPositionCondition(FacePartsType partsType, engine::Vec2 angles);
    int CheckRelationConditions(FacePartsType partsType, engine::Vec2 angles);
    int CheckAlignmentConditions(FacePartsType partsType, engine::Vec2 angles);
    int CheckRelationCondition(int index, FacePartsType partsType, engine::Vec2 angles);
    int CheckAlignmentCondition(int index, FacePartsType partsType, engine::Vec2 angles);

    static constexpr size_t kTypes = Consts::FACE_PARTS_TYPES;

    std::array<engine::Vec2, kTypes> _partsAngles{};  // degrees, as each type was judged
    std::array<PositionCondition, kTypes> _positionConditions{};
    std::array<RelationCondition, kRelationCount> _relationConditions{};
    std::array<AlignmentCondition, kAlignmentCount> _alignmentConditions{};
    std::array<bool, kTypes> _isPositionChecked{};
    std::array<bool, kRelationCount> _isRelationChecked{};
    std::array<bool, kAlignmentCount> _isAlignmentChecked{};
    TypeIndexes _partsRelationConditionIndexes;
    TypeIndexes _partsAlignmentConditionIndexes;
};

}  // namespace game
