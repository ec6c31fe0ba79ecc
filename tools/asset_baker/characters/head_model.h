#pragma once
// Builds a character's head model: "Head" (skin), "Ears", "Hair", "Cheeks" (blush) and the
// hidden "FaceSurface" collider, all under one root named "{character}_head". Where the
// parts go is FaceLayout's job.

#include "tools/asset_baker/characters/character_style.h"
#include "tools/asset_baker/model/model.h"

namespace baker {

Model BuildHeadModel(const CharacterStyle& style);

}  // namespace baker
