/*
 * Works out where each face part sits on a character's head and writes that as JSON. A part's yaw
 * and pitch become a direction from the head's centre, which is followed to the skin for a
 * position and a normal. Positions are then shifted so that the origin is the aim centre, matching
 * the shift the head model applies to its own meshes.
 */
#include "tools/asset_baker/characters/face_layout.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "tools/asset_baker/characters/head_shape.h"
#include "tools/asset_baker/geometry/shapes.h"

namespace baker {

using engine::Vec3;

namespace {

FaceSpot SpotOf(FacePartKind kind, const CharacterStyle& style) {
    const float side = SideOf(kind);
    switch (kind) {
        case FacePartKind::Nose:
            return style.nose;
        case FacePartKind::Lip:
            return style.mouth;
        case FacePartKind::EyeLeft:
        case FacePartKind::EyeRight:
            // Only the yaw changes sign: a style yaw of 22 gives +22 for the left eye and -22 for
            // the right.
            return {side * style.eye.yawDegrees, style.eye.pitchDegrees};
        // Takes both eyebrows, and would also take any kind added later without its own case.
        default:
            return {side * style.brow.yawDegrees, style.brow.pitchDegrees};
    }
}

// Four decimals keep the file readable and stable.
double Tidy(float value) {
    const double rounded = std::round(static_cast<double>(value) * 10000.0) / 10000.0;
    // A tiny negative such as -0.00004 rounds to -0.0, which compares equal to zero and is
    // replaced by plain 0.0.
    return rounded == 0.0 ? 0.0 : rounded;  // no "-0.0"
}

nlohmann::ordered_json ToJson(Vec3 v) {
    return {Tidy(v.x), Tidy(v.y), Tidy(v.z)};
}

}  // namespace

PartPlacement PlacementOf(FacePartKind kind, const CharacterStyle& style) {
    const HeadShape shape(style);
    const FaceSpot spot = SpotOf(kind, style);
    const Vec3 dir = HeadShape::SpotDirection(spot.yawDegrees, spot.pitchDegrees);
    PartPlacement placement;
    // BuildHeadModel raises its vertices by the same constant; if the two differed, parts would
    // float off the skin.
    placement.position = shape.SurfacePoint(dir) + Vec3{0.0f, kAimCentreDrop, 0.0f};
    placement.surfaceNormal = shape.NormalAlong(dir);
    const Vec3 n = placement.surfaceNormal;
    const float level = std::sqrt(n.x * n.x + n.z * n.z);
    // Turns the part's +z into the head. A normal straight toward -z gives yaw 0; one with x = 0.5
    // and z = -0.866 gives -30 degrees.
    const float yaw = std::atan2(-n.x, -n.z) * 180.0f / kPi;
    placement.eulerDegrees = {0.0f, yaw, 0.0f};
    // Moving along the skin keeps at right angles to the normal, so n.y = 0.6 with level = 0.8
    // gives 0.75 of depth per unit of height. The guard covers a normal pointing straight up or
    // down, where the slope has no finite value.
    placement.leanZPerY = level > 1e-4f ? n.y / level : 0.0f;
    return placement;
}

std::string LayoutJson(const CharacterStyle& style) {
    // The ordered type keeps keys in the order they are added, so the text stays the same from run
    // to run.
    nlohmann::ordered_json doc;
    doc["character"] = style.name;
    doc["space"] =
        "head-local game space: x right, y up, z into the screen; the face looks toward -z; the "
        "origin is the aim centre, below the head's middle";
    doc["headModel"] = "Models/Faces/" + style.name + "_head";
    doc["headCenter"] = ToJson(Vec3{0.0f, kAimCentreDrop, 0.0f});
    doc["aimCenter"] = ToJson(Vec3::Zero());
    // Must match the name of the hidden node that BuildHeadModel adds.
    doc["faceSurfaceNode"] = "FaceSurface";
    doc["shader"] = style.shader;
    doc["mirror"] =
        "left parts (eye_l, eyebrow_l) are the character's left, at x > 0 (the viewer's right); "
        "right parts mirror them in x";
    doc["rotationOrder"] = "Euler degrees (x, y, z): turn about z, then x, then y";
    nlohmann::ordered_json parts = nlohmann::ordered_json::array();
    for (FacePartKind kind : kAllFacePartKinds) {
        const PartPlacement placement = PlacementOf(kind, style);
        nlohmann::ordered_json part;
        part["part"] = FileNameOf(kind);
        part["type"] = TypeNameOf(kind);
        part["model"] = "Models/FaceParts/" + FileNameOf(kind) + "_" + style.name;
        part["position"] = ToJson(placement.position);
        part["rotation"] = ToJson(placement.eulerDegrees);
        part["scale"] = ToJson(Vec3::One());
        // Rotation holds only the yaw, so the tilt of the skin is recorded through this normal.
        part["surfaceNormal"] = ToJson(placement.surfaceNormal);
        parts.push_back(part);
    }
    doc["parts"] = parts;
    return doc.dump(2) + "\n";
}

}  // namespace baker
