/*
 * Maps each face part to its file name, its game type name and its side of the face. The file
 * names end up in both the model paths and the layout, so the two stay in step as long as they
 * come from here.
 */
#include "tools/asset_baker/characters/face_part_kind.h"

namespace baker {

std::string FileNameOf(FacePartKind kind) {
    switch (kind) {
        case FacePartKind::Nose:
            return "nose";
        case FacePartKind::Lip:
            return "lip";
        case FacePartKind::EyeLeft:
            return "eye_l";
        case FacePartKind::EyeRight:
            return "eye_r";
        case FacePartKind::EyebrowLeft:
            return "eyebrow_l";
        case FacePartKind::EyebrowRight:
            return "eyebrow_r";
    }
    // With no default case above, compilers can warn when a new kind is left out.
    return "unknown";
}

std::string TypeNameOf(FacePartKind kind) {
    switch (kind) {
        case FacePartKind::Nose:
            return "Nose";
        case FacePartKind::Lip:
            // The type name differs from the file name here: "lip" on disk, "Mouth" in the game.
            return "Mouth";
        case FacePartKind::EyeLeft:
            return "Eye_Left";
        case FacePartKind::EyeRight:
            return "Eye_Right";
        case FacePartKind::EyebrowLeft:
            return "Eyebrow_Left";
        case FacePartKind::EyebrowRight:
            return "Eyebrow_Right";
    }
    return "Unknown";
}

float SideOf(FacePartKind kind) {
    // The character's own left: the face looks at the player, so it is the viewer's right.
    switch (kind) {
        case FacePartKind::EyeLeft:
        case FacePartKind::EyebrowLeft:
            // Positive means toward +x, since SpotOf multiplies the yaw by this.
            return 1.0f;
        case FacePartKind::EyeRight:
        case FacePartKind::EyebrowRight:
            return -1.0f;
        default:
            return 0.0f;
    }
}

}  // namespace baker
