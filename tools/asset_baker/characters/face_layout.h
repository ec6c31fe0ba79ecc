#pragma once
// FaceLayout: where each part belongs on a character's head (head-local game space) and
// the JSON sidecar that hands this to whoever builds the face templates.

#include <string>

#include "engine/math/vec3.h"
#include "tools/asset_baker/characters/character_style.h"
#include "tools/asset_baker/characters/face_part_kind.h"

namespace baker {

// The files' origin is the aim centre the parts are judged around, this far below the
// head's middle: from there every part's vertical angle lies inside the aiming range
// (-15 to 55 degrees), the lips included.
inline constexpr float kAimCentreDrop = 0.4f;

struct PartPlacement {
    engine::Vec3 position;       // on the skin, head-local
    engine::Vec3 eulerDegrees;   // (0, yaw, 0): forward = the skin normal made level, inward
    engine::Vec3 surfaceNormal;  // outward
    float leanZPerY = 0.0f;      // how the skin slopes there: dz per unit of height
};

PartPlacement PlacementOf(FacePartKind kind, const CharacterStyle& style);

// The sidecar "{character}_layout.json", pretty-printed, ending in a newline.
std::string LayoutJson(const CharacterStyle& style);

}  // namespace baker
