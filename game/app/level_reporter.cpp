/*
 * Each frame's Tick looks for the scene's GameManager and subscribes to its end of play. When that
 * event fires, OnEnded gathers a record from the manager, the ScoreManager and the saved data,
 * stores it and passes it to the sink.
 */
#include "game/app/level_reporter.h"

#include <fmt/format.h>

#include "engine/io/preference_store.h"
#include "game/core/user_data.h"
#include "game/data/character_util.h"
#include "game/flow/game_manager.h"
#include "game/judge/score_manager.h"

namespace game {

void LevelReporter::Tick(engine::Scene& scene) {
    GameManager* gm = scene.FindFirst<GameManager>();
    // The manager hooked last is skipped, so calling this every frame still subscribes once and
    // one end gives one record.
    if (!gm || gm == watched_.Get()) return;
    watched_ = gm;
    engine::Ref<GameManager> ref(gm);
    // The callback holds a bare pointer to this reporter, which must stay at its address while the
    // manager can still fire.
    gm->SubscribeOnGameEnded(*gm, [this, ref](bool success) {
        if (GameManager* g = ref.Get()) OnEnded(*g, success);
    });
}

void LevelReporter::OnEnded(GameManager& gm, bool success) {
    LevelRecord r;
    r.level = gm.level;
    r.character = CharacterUtil::GetCharacterName(gm.gameParams.character);
    if (engine::Scene* s = gm.GetScene())
        if (ScoreManager* score = s->FindFirst<ScoreManager>()) {
            r.score = score->score;
            r.stars = score->stars;
        }
    r.success = success;
    r.savedLevelAfter = UserData::Level();
    // Stored before the sink runs, so a sink that reads Records() already finds this level there.
    records_.push_back(r);
    if (sink_) sink_(r);
}

std::string LevelReporter::Format(const LevelRecord& r) {
    return fmt::format("Level {}: {}, score {}, {} star{}, {}", r.level, r.character, r.score,
                       r.stars, r.stars == 1 ? "" : "s", r.success ? "success" : "failure");
}

}  // namespace game
