#include "game/data/level_util.h"

#include "game/data/consts.h"

namespace game {

GameParams LevelUtil::GetGameParamsWithLevel(int level) {
    const auto& rows = Consts::GAME_PARAMS;
    const int count = static_cast<int>(rows.size());
    // A plain % would give a negative row for a negative level (an edited prefs file).
    int row = ((level % count) + count) % count;
    return GameParams(rows[static_cast<size_t>(row)]);
}

}  // namespace game
