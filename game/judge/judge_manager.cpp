/*
 * Scores parts as they land, with each pair condition waiting until both of its types are down.
 * Init builds the conditions from the constant tables and files every pair's index under both part
 * types. CheckScore then records the part's angles, scores its position and walks the two index
 * lists for its type. The checked flags and stored angles are the state that links one CheckScore
 * call to the next, and nothing here clears them, so one instance judges one face.
 */
#include "game/judge/judge_manager.h"

#include <string>

#include "engine/log/log.h"
#include "game/judge/score_manager.h"

namespace game {

namespace {

size_t IndexOf(FacePartsType type) {
    return static_cast<size_t>(type);
}

std::string ScoreLine(FacePartsType fixed, FacePartsType other, const char* kind, int score,
                      int best) {
    return FacePartsTypeName(fixed) + " and " + FacePartsTypeName(other) + " " + kind +
           " score: " + std::to_string(score) + " / " + std::to_string(best) + ".";
}

}  // namespace

static_assert(JudgeManager::kRelationCount == 7 && JudgeManager::kAlignmentCount == 3,
              "the judge's arrays follow the condition tables");

void JudgeManager::Init() {
    SingletonComponent::Init();
    InitConditions();
}

void JudgeManager::InitConditions() {
    for (int i = 0; i < Consts::FACE_PARTS_TYPES; ++i)
        _positionConditions[static_cast<size_t>(i)] =
            PositionCondition(static_cast<FacePartsType>(i));
    // The double bound stops at the shorter of array and table, so neither is indexed past its
    // end.
    for (size_t i = 0; i < kRelationCount && i < Consts::JUDGE_RELATION_CONDITIONS.size(); ++i)
        _relationConditions[i] = RelationCondition(Consts::JUDGE_RELATION_CONDITIONS[i]);
    for (size_t i = 0; i < kAlignmentCount && i < Consts::JUDGE_ALIGNMENT_CONDITIONS.size(); ++i)
        _alignmentConditions[i] = AlignmentCondition(Consts::JUDGE_ALIGNMENT_CONDITIONS[i]);
    // This reads the target types of the conditions just built, so it has to come after the loops
    // above.
    SetPartsConditionIndexes();
}

// Each condition goes into the lists of both its types because parts can land in any order. If
// relation 2 pairs Nose and Mouth, index 2 is stored under Nose and under Mouth, and whichever
// lands second finds it.
void JudgeManager::SetPartsConditionIndexes() {
    for (size_t i = 0; i < kRelationCount; ++i) {
        const auto& types = _relationConditions[i].TargetTypes();
        GetOrCreateRelationIndexArray(types[0]).push_back(static_cast<int>(i));
        GetOrCreateRelationIndexArray(types[1]).push_back(static_cast<int>(i));
    }
    for (size_t i = 0; i < kAlignmentCount; ++i) {
        const auto& types = _alignmentConditions[i].TargetTypes();
        GetOrCreateAlignmentIndexArray(types[0]).push_back(static_cast<int>(i));
        GetOrCreateAlignmentIndexArray(types[1]).push_back(static_cast<int>(i));
    }
}

std::vector<int>& JudgeManager::GetOrCreateRelationIndexArray(FacePartsType partsType) {
    // operator[] adds an empty list for a type seen for the first time. The scoring methods use
    // find instead, so judging never grows the map.
    return _partsRelationConditionIndexes[partsType];
}

std::vector<int>& JudgeManager::GetOrCreateAlignmentIndexArray(FacePartsType partsType) {
    return _partsAlignmentConditionIndexes[partsType];
}

// Call this after Init: InitConditions replaces every position condition with a fresh one whose
// correct angles are zero.
void JudgeManager::SetCorrectAnglesToPositionCondition(FacePartsType partsType,
                                                       engine::Vec2 correctAngles) {
    if (!IsValidFacePartsType(static_cast<int>(partsType))) {
        engine::Log::Warning("Wrong type " + FacePartsTypeName(partsType));
        return;
    }
    _positionConditions[IndexOf(partsType)].correctAngles = correctAngles;
}

void JudgeManager::CheckScore(FacePartsType partsType, engine::Vec2 angles) {
    // The per-type arrays cannot hold an unknown type; judging it would write past them.
    if (!IsValidFacePartsType(static_cast<int>(partsType))) {
        engine::Log::Warning("Wrong type " + FacePartsTypeName(partsType));
        return;
    }
    if (_isPositionChecked[IndexOf(partsType)]) return;
    // The flag and the angles are kept for later calls. When the partner of a pair lands, it tests
    // this flag and reads these angles to score the pair.
    _isPositionChecked[IndexOf(partsType)] = true;
    _partsAngles[IndexOf(partsType)] = angles;

    int a = CheckPositionCondition(partsType, angles);
    int b = CheckRelationConditions(partsType, angles);
    int c = CheckAlignmentConditions(partsType, angles);
    // Without a ScoreManager the points are lost, yet the type still counts as judged and is not
    // scored again.
    if (ScoreManager* score = ScoreManager::Instance()) score->AddScore(a + b + c);
}

const PositionCondition& JudgeManager::GetPositionCondition(FacePartsType type) const {
    // The fallback is static because the method returns a reference, which must outlive the call.
    static const PositionCondition kNone;
    if (!IsValidFacePartsType(static_cast<int>(type))) return kNone;
    return _positionConditions[IndexOf(type)];
}

bool JudgeManager::IsPositionChecked(FacePartsType type) const {
    return IsValidFacePartsType(static_cast<int>(type)) && _isPositionChecked[IndexOf(type)];
}

int JudgeManager::CheckPositionCondition(FacePartsType partsType, engine::Vec2 angles) {
    int s = _positionConditions[IndexOf(partsType)].CalcScoreWith(angles);
    engine::Log::Info("Position score: " + std::to_string(s) + " / " +
                      std::to_string(Consts::JUDGE_POSITION_CONDITION_SCORE) + ".");
    return s;
}

int JudgeManager::CheckRelationConditions(FacePartsType partsType, engine::Vec2 angles) {
    // A type that appears in no relation has no entry and adds nothing.
    auto it = _partsRelationConditionIndexes.find(partsType);
    if (it == _partsRelationConditionIndexes.end()) return 0;
    int sum = 0;
    for (int index : it->second) sum += CheckRelationCondition(index, partsType, angles);
    return sum;
}

int JudgeManager::CheckAlignmentConditions(FacePartsType partsType, engine::Vec2 angles) {
    auto it = _partsAlignmentConditionIndexes.find(partsType);
    if (it == _partsAlignmentConditionIndexes.end()) return 0;
    int sum = 0;
    for (int index : it->second) sum += CheckAlignmentCondition(index, partsType, angles);
    return sum;
}

int JudgeManager::CheckRelationCondition(int index, FacePartsType partsType, engine::Vec2 angles) {
    size_t i = static_cast<size_t>(index);
    // A pair is scored once, in the call for whichever of its parts lands second; the first part's
    // call finds the partner unchecked and returns 0 with this flag still clear.
    if (_isRelationChecked[i]) return 0;
    const RelationCondition& condition = _relationConditions[i];
    bool isFirst = partsType == condition.TargetTypes()[0];
    FacePartsType other = isFirst ? condition.TargetTypes()[1] : condition.TargetTypes()[0];
    if (!IsValidFacePartsType(static_cast<int>(other))) return 0;  // a bad table row
    if (!_isPositionChecked[IndexOf(other)]) return 0;  // stays open until the other lands
    _isRelationChecked[i] = true;
    // The condition is ordered, so the angles go in by table position and not by landing order.
    // For the pair Nose, Mouth with Mouth landing last, isFirst is false, other is Nose, and
    // Nose's stored angles are passed first.
    int s = isFirst ? condition.CalcScoreWith(angles, _partsAngles[IndexOf(other)])
                    : condition.CalcScoreWith(_partsAngles[IndexOf(other)], angles);
    engine::Log::Info(
        ScoreLine(partsType, other, "relation", s, Consts::JUDGE_RELATION_CONDITION_SCORE));
    return s;
}

// Works like CheckRelationCondition, with its own flags and conditions: 0 while the partner is
// missing, then one score with the angles in table order.
int JudgeManager::CheckAlignmentCondition(int index, FacePartsType partsType, engine::Vec2 angles) {
    size_t i = static_cast<size_t>(index);
    if (_isAlignmentChecked[i]) return 0;
    const AlignmentCondition& condition = _alignmentConditions[i];
    bool isFirst = partsType == condition.TargetTypes()[0];
    FacePartsType other = isFirst ? condition.TargetTypes()[1] : condition.TargetTypes()[0];
    if (!IsValidFacePartsType(static_cast<int>(other))) return 0;
    if (!_isPositionChecked[IndexOf(other)]) return 0;
    _isAlignmentChecked[i] = true;
    int s = isFirst ? condition.CalcScoreWith(angles, _partsAngles[IndexOf(other)])
                    : condition.CalcScoreWith(_partsAngles[IndexOf(other)], angles);
    engine::Log::Info(
        ScoreLine(partsType, other, "alignment", s, Consts::JUDGE_ALIGNMENT_CONDITION_SCORE));
    return s;
}

}  // namespace game
