#pragma once
// CharacterStyle: everything that makes one character look like itself (colours,
// proportions, where the parts sit, which shader). The builders read it; they own the
// shapes.

#include <string>

#include "engine/math/color.h"
#include "engine/math/vec3.h"

namespace baker {

// Where a part sits on the face: direction from the head's centre as yaw (degrees,
// + toward +x) and pitch (degrees, + up), and how far it stands out of the surface.
struct FaceSpot {
    float yawDegrees = 0.0f;
    float pitchDegrees = 0.0f;
};

struct CharacterStyle {
    std::string name;
    std::string shader;         // "Standard" or "Toon"
    float outlineWidth = 0.0f;  // toon outline, head units; 0 = none

    // Head: ellipsoid half-axes, chin narrowing, cheek fullness.
    engine::Vec3 headRadii{0.92f, 0.98f, 0.94f};
    float chinNarrowing = 0.14f;
    float cheekFullness = 0.03f;

    engine::Color skin{0.96f, 0.78f, 0.66f};
    engine::Color blush{0.96f, 0.68f, 0.64f};
    engine::Color hair{0.36f, 0.22f, 0.14f};
    engine::Color lips{0.86f, 0.42f, 0.45f};
    engine::Color brows{0.33f, 0.2f, 0.12f};
    engine::Color eyeWhite{0.98f, 0.98f, 0.96f};
    engine::Color iris{0.3f, 0.2f, 0.12f};
    engine::Color pupil{0.04f, 0.03f, 0.03f};
    engine::Color lid{0.9f, 0.7f, 0.6f};
    engine::Color lash{0.16f, 0.1f, 0.08f};  // the upper lid's edge

    float eyeRadius = 0.12f;         // eyeball radius
    float irisAngleDegrees = 34.0f;  // iris radius as an angle on the eyeball
    float pupilAngleDegrees = 16.0f;
    float lidOpenDegrees = 36.0f;    // upper lid edge, from the eyeball's top
    float lidLowerDegrees = 120.0f;  // lower lid edge
    float lashDegrees = 9.0f;        // how far the lash line reaches back from that edge
    float hairlinePitchDegrees = 35.0f;
    float fringeWave = 0.05f;  // how far the fringe scallops dip (radians)
    int fringeScallops = 5;
    bool hasBun = true;
    float noseSize = 1.0f;
    float lipWidth = 0.23f;
    float browThickness = 0.022f;

    FaceSpot eye{22.0f, 4.0f};  // the left eye; the right mirrors it
    FaceSpot brow{22.0f, 24.0f};
    FaceSpot nose{0.0f, -9.0f};
    FaceSpot mouth{0.0f, -31.0f};
};

CharacterStyle NaturalStyle();  // "abby"
CharacterStyle ToonStyle();     // "abby_toon"

}  // namespace baker
