/*
 * Prints the type by name and the index as it is, unchecked.
 */
#include "game/data/character_params.h"

#include <fmt/format.h>

namespace game {

std::string CharacterParams::ToString() const {
    return fmt::format("({}, {})", CharacterTypeName(type), index);
}

}  // namespace game
