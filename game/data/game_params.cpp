/*
 * Builds a level's set-up from separate values or from one table row, and prints it. Both forms
 * that take extra parts end in CopyExtraParts and differ only in where the counts begin. A field
 * whose value is absent keeps its default.
 */
#include "game/data/game_params.h"

#include <algorithm>

namespace game {

GameParams::GameParams(int level_) : level(level_) {}

GameParams::GameParams(int level_, CharacterType charaType, int charaIndex)
    : level(level_), character(charaType, charaIndex) {}

GameParams::GameParams(int level_, CharacterType charaType, int charaIndex,
                       const std::vector<int>& extraParts_)
    : GameParams(level_, charaType, charaIndex) {
    CopyExtraParts(extraParts_, 0);
}

GameParams::GameParams(const std::vector<int>& rawData) {
    if (rawData.empty()) return;
    level = rawData[0];
    // A row of one or two values sets the level alone.
    if (rawData.size() < 3) return;
    character = CharacterParams(static_cast<CharacterType>(rawData[1]), rawData[2]);
    CopyExtraParts(rawData, 3);
}

void GameParams::CopyExtraParts(const std::vector<int>& counts, size_t first) {
    // Checked before the subtraction below, which is unsigned and would wrap to a huge count.
    if (counts.size() <= first) return;
    // Surplus counts are dropped: row {2, 0, 0, 1, 2} with first = 3 copies two counts and leaves
    // 1, 2, 0, 0, 0, 0.
    size_t n = std::min(counts.size() - first, extraParts.size());
    std::copy_n(counts.begin() + static_cast<std::ptrdiff_t>(first), n, extraParts.begin());
}

std::string GameParams::ToString() const {
    std::string parts;
    for (size_t i = 0; i < extraParts.size(); ++i) {
        if (i > 0) parts += ", ";
        parts += std::to_string(extraParts[i]);
    }
    return "Level: " + std::to_string(level) + ", character: " + character.ToString() +
           ", extraParts: (" + parts + ")";
}

}  // namespace game
