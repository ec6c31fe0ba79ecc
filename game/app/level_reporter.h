#pragma once
// LevelReporter: watches each game scene's end of play and keeps one record per
// finished level (level, character, score, stars, result), for the bot's summary
// lines and the end-to-end tests.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/ref.h"
#include "engine/scene/scene.h"
#include "game/flow/game_manager.h"

namespace game {

struct LevelRecord {
    int level = 0;          // the saved level that was played
    std::string character;  // face name
    int score = 0;
    int stars = 0;
    bool success = false;
    int savedLevelAfter = 0;  // the saved level once the end was recorded
};

class LevelReporter {
  public:
    using Sink = std::function<void(const LevelRecord&)>;

    explicit LevelReporter(Sink sink = {}) : sink_(std::move(sink)) {}

    // Call once per frame: hooks each new game scene's manager as it appears.
    void Tick(engine::Scene& scene);

    const std::vector<LevelRecord>& Records() const { return records_; }
    // "Level 3: abby_toon, score 100, 3 stars, success"
    static std::string Format(const LevelRecord& r);

  private:
    void OnEnded(GameManager& gm, bool success);

    Sink sink_;
    engine::Ref<GameManager> watched_;
    std::vector<LevelRecord> records_;
};

}  // namespace game
