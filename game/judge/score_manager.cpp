/*
 * Keeps a running total against a maximum computed once in Init. AddScore and SetDisable change
 * the total and push its share to the progress bar, while JudgeStars turns the share into stars on
 * request.
 */
#include "game/judge/score_manager.h"

#include <algorithm>
#include <string>

#include "engine/log/log.h"
#include "game/data/consts.h"
#include "game/judge/progressbar.h"

namespace game {

void ScoreManager::Init() {
    InitOnceComponent::Init();
    fullScore = Consts::FACE_PARTS_TYPES * Consts::JUDGE_POSITION_CONDITION_SCORE +
                Consts::JUDGE_RELATION_CONDITION_SCORE *
                    static_cast<int>(Consts::JUDGE_RELATION_CONDITIONS.size()) +
                Consts::JUDGE_ALIGNMENT_CONDITION_SCORE *
                    static_cast<int>(Consts::JUDGE_ALIGNMENT_CONDITIONS.size());
}

void ScoreManager::AddScore(int add) {
    if (!_enable) return;
    score += add;
    engine::Log::Info("Score: " + std::to_string(score));
    UpdateProgress();
}

void ScoreManager::SetDisable() {
    if (!_enable) return;
    _enable = false;
    // The bar is updated directly because AddScore refuses everything once _enable is false.
    score = 0;
    UpdateProgress();
}

int ScoreManager::JudgeStars() {
    stars = 0;
    if (fullScore <= 0) return stars;  // no share to judge
    float share = static_cast<float>(score) / static_cast<float>(fullScore);
    for (float ratio : Consts::STARS_SCORE_RATIO) {
        // Stopping at the first ratio not reached relies on the ratios being in ascending order.
        if (share < ratio) break;
        ++stars;
    }
    return stars;
}

void ScoreManager::Reflect(engine::FieldVisitor& v) {
    v.Field("progressbar", progressbar);
}

void ScoreManager::UpdateProgress() {
    Progressbar* bar = progressbar.Get();
    if (!bar || fullScore <= 0) return;
    // Only the bar's share is clamped. The stored score keeps its deficit, so -5 followed by 8
    // gives 3.
    int clamped = std::clamp(score, 0, fullScore);
    bar->SetValue(static_cast<float>(clamped) / static_cast<float>(fullScore));
}

}  // namespace game
