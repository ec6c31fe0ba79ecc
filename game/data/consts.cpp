/*
 * Fills the level table and the judge's condition lists with rows of differing length, so a reader
 * must check a row's size before reaching its optional values.
 */
#include "game/data/consts.h"

namespace game {

const std::vector<std::vector<int>> Consts::GAME_PARAMS = {
    {0, 0, 0},
    {1, 0, 1},
    {2, 0, 0, 1, 2},
    {3, 0, 1, 1, 1, 1, 1},
};

const std::vector<std::vector<int>> Consts::JUDGE_RELATION_CONDITIONS = {
    {0, 1}, {4, 0}, {5, 0}, {3, 2, 0}, {4, 2}, {5, 3}, {5, 4, 0},
};

const std::vector<std::vector<int>> Consts::JUDGE_ALIGNMENT_CONDITIONS = {
    {0, 1, 0},
    {2, 3},
    {4, 5},
};

}  // namespace game
