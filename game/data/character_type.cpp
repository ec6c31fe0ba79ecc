/*
 * Maps each enumerator to fixed text, with the number as the way out for other values.
 */
#include "game/data/character_type.h"

namespace game {

std::string CharacterTypeName(CharacterType type) {
    switch (type) {
        case CharacterType::Common:
            return "Common";
        case CharacterType::Uncommon:
            return "Uncommon";
        case CharacterType::Rare:
            return "Rare";
        case CharacterType::Epic:
            return "Epic";
    }
    // A cast value such as 7 matches no case and gives "7".
    return std::to_string(static_cast<int>(type));
}

}  // namespace game
