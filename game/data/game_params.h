#pragma once
// GameParams: one level's set-up (the row number, the character face and how many
// extra copies of each part type lie in the tray). Built from a level table row.

#include <string>
#include <vector>

#include "game/data/character_params.h"
#include "game/data/face_parts_type.h"

namespace game {

class GameParams {
  public:
    GameParams() = default;
    explicit GameParams(int level_);
    GameParams(int level_, CharacterType charaType, int charaIndex);
    // Copies at most one count per part type; missing types keep 0.
    GameParams(int level_, CharacterType charaType, int charaIndex,
               const std::vector<int>& extraParts_);
    // Row form: level, character type, character index, then the extra-part counts.
    explicit GameParams(const std::vector<int>& rawData);

    // "Level: 2, character: (Common, 0), extraParts: (1, 2, 0, 0, 0, 0)".
    std::string ToString() const;

    // Set by the constructors; the game only reads them afterwards.
    int level = 0;
    CharacterParams character{};
    std::vector<int> extraParts = std::vector<int>(kFacePartsTypeCount, 0);  // per type

  private:
    void CopyExtraParts(const std::vector<int>& counts, size_t first);
};

}  // namespace game
