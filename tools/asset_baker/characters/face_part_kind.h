#pragma once
// The six shootable face parts: their file names, the game's type names, and which side
// of the face they sit on. "Left" parts sit at x < 0 (the viewer's left).

#include <array>
#include <string>

namespace baker {

enum class FacePartKind { Nose, Lip, EyeLeft, EyeRight, EyebrowLeft, EyebrowRight };

inline constexpr std::array<FacePartKind, 6> kAllFacePartKinds = {
    FacePartKind::Nose,     FacePartKind::Lip,         FacePartKind::EyeLeft,
    FacePartKind::EyeRight, FacePartKind::EyebrowLeft, FacePartKind::EyebrowRight};

// "nose", "lip", "eye_l", "eye_r", "eyebrow_l", "eyebrow_r".
std::string FileNameOf(FacePartKind kind);
// The game's part type: "Nose", "Mouth", "Eye_Left", ...
std::string TypeNameOf(FacePartKind kind);
// -1 for the left parts, +1 for the right, 0 for the middle ones.
float SideOf(FacePartKind kind);

}  // namespace baker
