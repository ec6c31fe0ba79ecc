#pragma once
// The game's fixed tables: part types, the level table, the judge's conditions and
// scores, and the constants the aiming visuals, answer lines and stars share.
// All are constants; nothing here changes at run time.

#include <array>
#include <vector>

#include "engine/math/color.h"
#include "game/data/face_parts_type.h"

namespace game {

struct Consts {
    using FacePartsType = game::FacePartsType;

    static constexpr int FACE_PARTS_TYPES = kFacePartsTypeCount;

    // Level table rows: level, character type, character index, extra parts per type.
    static const std::vector<std::vector<int>> GAME_PARAMS;

    // Placement judging.
    static constexpr float FACE_PARTS_ROT_JUDGE_RANGE_H = 3.0f;  // degrees
    static constexpr float FACE_PARTS_ROT_JUDGE_RANGE_V = 5.0f;  // degrees
    static constexpr int JUDGE_POSITION_CONDITION_SCORE = 5;
    static constexpr int JUDGE_RELATION_CONDITION_SCORE = 7;
    static constexpr int JUDGE_ALIGNMENT_CONDITION_SCORE = 7;
    // Rows: first type, second type, optional orientation (> 0 vertical; two values: vertical).
    static const std::vector<std::vector<int>> JUDGE_RELATION_CONDITIONS;
    static const std::vector<std::vector<int>> JUDGE_ALIGNMENT_CONDITIONS;

    static constexpr int ORBIT_POINTS_NUM = 10;

    static constexpr engine::Color ANSWER_LINE_COLOR_CORRECT{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr engine::Color ANSWER_LINE_COLOR_INCORRECT{1.0f, 0.0f, 0.0f, 1.0f};

    // Share of the full score each star needs, in star order.
    static constexpr std::array<float, 3> STARS_SCORE_RATIO = {0.55f, 0.7f, 0.9f};
};

}  // namespace game
