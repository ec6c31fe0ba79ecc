#pragma once
// LevelUtil: maps a saved level number onto a row of the level table.

#include "game/data/game_params.h"

namespace game {

struct LevelUtil {
    // Levels cycle through the table's rows; a negative level still lands on a row.
    static GameParams GetGameParamsWithLevel(int level);
};

}  // namespace game
