#pragma once
// CharacterParams: which character face a level shows, as a type and an index into
// that type's name list. Turning it into a name or a path is CharacterUtil's job.

#include <string>

#include "game/data/character_type.h"

namespace game {

struct CharacterParams {
    CharacterType type = CharacterType::Common;
    int index = 0;

    CharacterParams() = default;
    CharacterParams(CharacterType type_, int index_) : type(type_), index(index_) {}

    // "(Common, 1)".
    std::string ToString() const;
};

}  // namespace game
