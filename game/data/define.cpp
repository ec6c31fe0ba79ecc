/*
 * Fills the name lists of the four rarities; only the common one has entries, so no index is valid
 * in the others.
 */
#include "game/data/define.h"

namespace game {

const std::vector<std::string> Define::COMMON_CHARACTER_NAMES = {"abby", "abby_toon"};
const std::vector<std::string> Define::UNCOMMON_CHARACTER_NAMES = {};
const std::vector<std::string> Define::RARE_CHARACTER_NAMES = {};
const std::vector<std::string> Define::EPIC_CHARACTER_NAMES = {};

}  // namespace game
