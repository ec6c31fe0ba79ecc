#pragma once
// StyleMaterial: the material of one surface of a character (skin, hair, eyes...), named
// so the game's colour effects can find it, with the character's shader and the
// renderer's parameters (shine, toon bands, outline) as extras.

#include <string>

#include "engine/math/color.h"
#include "tools/asset_baker/characters/character_style.h"
#include "tools/asset_baker/model/model.h"

namespace baker {

// Parts are small, so their toon outline is thinner than the head's.
enum class MaterialUse { Head, Part };

// Known names: Skin, Hair, Blush, Lips, Brows, EyeWhite, Iris, Pupil, Eyelid; others get
// the skin's finish.
MaterialDesc StyleMaterial(const CharacterStyle& style, const std::string& name,
                           engine::Color color, MaterialUse use);

}  // namespace baker
