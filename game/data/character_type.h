#pragma once
// Character rarity; each value selects one name list of Define.

#include <string>

namespace game {

enum class CharacterType : int { Common = 0, Uncommon = 1, Rare = 2, Epic = 3 };

// The enumerator name ("Common"), or the number for a value outside the enumeration.
std::string CharacterTypeName(CharacterType type);

}  // namespace game
