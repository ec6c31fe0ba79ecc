#pragma once
// Builds the model of one face part for a character, in the part's own frame: origin on
// the skin, +z into the face, the visible side toward -z. The eyes hold "Eyeball" and
// "Eyelid" (morph target 0 "Close"); the lips' mesh has morph target 0 "Smile".

#include "tools/asset_baker/characters/character_style.h"
#include "tools/asset_baker/characters/face_part_kind.h"
#include "tools/asset_baker/model/model.h"

namespace baker {

// Root node names: "Nose", "Lip", "Eye", "Eyebrow".
Model BuildPartModel(FacePartKind kind, const CharacterStyle& style);

}  // namespace baker
