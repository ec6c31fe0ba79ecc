#include "tools/asset_baker/characters/part_models.h"

#include <algorithm>
#include <cmath>

#include "tools/asset_baker/characters/face_layout.h"
#include "tools/asset_baker/characters/style_material.h"
#include "tools/asset_baker/geometry/shapes.h"
#include "tools/asset_baker/geometry/surface_builder.h"

namespace baker {

using engine::Color;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kDeg = kPi / 180.0f;

// --- nose ---------------------------------------------------------------------------

MeshData BuildNoseMesh(const CharacterStyle& style) {
    const float s = style.noseSize;
    MeshData nose =
        MakeEllipsoid(Vec3{0.0f, 0.0f, 0.01f} * s, Vec3{0.055f, 0.1f, 0.065f} * s, 20, 16);
    nose.Append(
        MakeEllipsoid(Vec3{0.0f, -0.05f, -0.055f} * s, Vec3{0.06f, 0.052f, 0.052f} * s, 20, 14));
    for (float side : {-1.0f, 1.0f}) {
        nose.Append(MakeEllipsoid(Vec3{side * 0.05f, -0.07f, -0.02f} * s,
                                  Vec3{0.035f, 0.03f, 0.035f} * s, 14, 10));
    }
    return nose;
}

// --- lips ---------------------------------------------------------------------------

MeshData BuildLipMesh(const CharacterStyle& style) {
    const float w = style.lipWidth * 0.5f;
    // Corners rise (and tuck back a little) at full weight; negative weights frown.
    auto smile = [w](Vec3 p, float) {
        const float k = std::min(1.0f, (p.x / w) * (p.x / w));
        return Vec3{p.x * 1.05f, p.y + 0.045f * k + 0.006f, p.z + 0.02f * k};
    };
    auto lip = [&](float centreY, float droop, float thickness, float depth, float bow) {
        TubeDesc tube;
        tube.path = [=](float t) {
            const float x = (t * 2.0f - 1.0f) * w;
            const float q = (x / w) * (x / w);
            return Vec3{x, centreY - droop * q, -0.012f - 0.02f * (1.0f - q)};
        };
        tube.halfSize = [=](float t) {
            const float x = t * 2.0f - 1.0f;
            const float taper = std::pow(std::max(0.0f, std::sin(t * kPi)), 0.6f);
            const float dip = 1.0f - bow * std::exp(-x * x / 0.02f);
            return Vec2{thickness * taper * dip, depth * std::sqrt(taper) + 0.004f * taper};
        };
        tube.around = 12;
        tube.along = 26;
        tube.morph = smile;
        tube.morphName = "Smile";
        return MakeTube(tube);
    };
    MeshData mesh = lip(0.016f, 0.012f, 0.02f, 0.022f, 0.25f);
    mesh.Append(lip(-0.018f, 0.004f, 0.024f, 0.026f, 0.0f));
    return mesh;
}

// --- eyebrows -----------------------------------------------------------------------

MeshData BuildBrowMesh(const CharacterStyle& style, float side) {
    const float w = 0.11f;
    TubeDesc tube;
    tube.path = [=](float t) {
        const float x = (t * 2.0f - 1.0f) * w;
        // Highest a third of the way from the outer end.
        const float outer = -side * x / w;  // +1 at the outer end
        const float arch = 0.024f * (1.0f - (outer - 0.35f) * (outer - 0.35f) / 1.8f);
        return Vec3{x, arch, -0.012f};
    };
    tube.halfSize = [=, &style](float t) {
        const float x = t * 2.0f - 1.0f;
        const float inner = 0.5f + 0.5f * side * x;  // 1 at the inner end
        const float taper = std::pow(std::max(0.0f, std::sin(t * kPi)), 0.4f);
        return Vec2{style.browThickness * (0.45f + 0.55f * inner) * taper, 0.012f * taper + 0.002f};
    };
    tube.around = 12;
    tube.along = 28;
    return MakeTube(tube);
}

// --- eyes ---------------------------------------------------------------------------

// A lid shell around the eyeball (unit radius) between two angles measured from its
// top over the front; the edge curls in to the eyeball, which gives it a rim. Rows run
// from the rim's tip: the curl, then a lash strip just behind the edge, then the rest
// of the lid out to its far end. The lash strip and the curl take `lash` as their
// vertex colour, so the line stays on the edge as the lid closes.
struct LidBand {
    float radius;
    float fromAngle, toAngle;  // radians from the top
    float closedEdgeAngle;     // where the rim's angle goes at full "Close"
    bool isEdgeAtEnd;          // the rim is at toAngle (upper lid) or fromAngle (lower)
    float lashAngle;           // width of the lash strip behind the edge, radians
    Color lash;                // multiplies the lid's colour there; white: no line
};

Vec3 LidPoint(float beta, float gamma, float radius) {
    return {radius * std::cos(beta), radius * std::sin(beta) * std::cos(gamma),
            -radius * std::sin(beta) * std::sin(gamma)};
}

MeshData BuildLidBand(const LidBand& band) {
    constexpr int kCurlRows = 2, kLashRows = 3, kSkinRows = 8;
    constexpr int kRows = kCurlRows + kLashRows + kSkinRows;
    // k: rows counted from the rim's tip (0) to the far end (kRows).
    auto rowsFromEdge = [band](float v) { return (band.isEdgeAtEnd ? 1.0f - v : v) * kRows; };
    const float farAngle = band.isEdgeAtEnd ? band.fromAngle : band.toAngle;
    const float inward = band.isEdgeAtEnd ? -1.0f : 1.0f;  // from the edge to the far end
    // The far end of the band stays put; the rim end moves to edgeAngle.
    auto angleAt = [=](float k, float edgeAngle) {
        const float lashEnd = edgeAngle + inward * band.lashAngle;
        if (k > kCurlRows + kLashRows)
            return lashEnd + (farAngle - lashEnd) * (k - kCurlRows - kLashRows) / kSkinRows;
        if (k > kCurlRows) return edgeAngle + (lashEnd - edgeAngle) * (k - kCurlRows) / kLashRows;
        return edgeAngle;
    };
    auto at = [=](float u, float v, float edgeAngle) {
        const float k = rowsFromEdge(v);
        const float curl = 1.0f - SmoothStep(0.0f, static_cast<float>(kCurlRows), k);
        const float radius = band.radius + (1.012f - band.radius) * curl;
        return LidPoint(u * kPi, angleAt(k, edgeAngle), radius);
    };
    SurfaceDesc desc;
    desc.columns = 22;
    desc.rows = kRows;
    const float openEdge = band.isEdgeAtEnd ? band.toAngle : band.fromAngle;
    desc.point = [=](float u, float v) { return at(u, v, openEdge); };
    // Inside the lid's flesh: between the eyeball and the shell, a little back from the
    // edge, so the curl faces out of the eye's opening (it stands edge-on to the centre).
    desc.inside = [=](float u, float v) {
        const float gamma = angleAt(rowsFromEdge(v), openEdge) + inward * 6.0f * kDeg;
        return LidPoint(u * kPi, gamma, 0.5f * (1.0f + band.radius));
    };
    desc.morphName = "Close";
    desc.morphedPoint = [=](float u, float v) { return at(u, v, band.closedEdgeAngle); };
    // Solid up to the last lash row, which fades into the skin over one row.
    desc.color = [=](float, float v) {
        return rowsFromEdge(v) < kCurlRows + kLashRows - 0.5f ? band.lash : Color::White();
    };
    return BuildSurface(desc);
}

// The lash colour as a factor on the lid's own colour, which the vertex colour multiplies.
Color LashFactor(const CharacterStyle& style) {
    auto ratio = [](float want, float lid) {
        return lid > 0.0f ? std::min(1.0f, want / lid) : 0.0f;
    };
    return {ratio(style.lash.r, style.lid.r), ratio(style.lash.g, style.lid.g),
            ratio(style.lash.b, style.lid.b), 1.0f};
}

MeshData BuildEyelidMesh(const CharacterStyle& style) {
    const float open = style.lidOpenDegrees * kDeg;
    const float lower = style.lidLowerDegrees * kDeg;
    // Closing, the upper lid comes down two thirds of the way and the lower one rises to
    // meet it, overlapping a little so no slit shows.
    const float meet = open + (lower - open) * 0.68f;
    const float upperClosed = meet + 4.0f * kDeg;
    const float lowerClosed = meet - 2.0f * kDeg;
    const float top = -40.0f * kDeg;
    // Blend shapes move straight, not around: a big enough lid keeps the closing edge
    // outside the eyeball all the way.
    const float sweep = upperClosed - open;
    const float upperRadius = std::max(1.1f, 1.005f / std::cos(0.5f * sweep));
    // The upper lid carries the lash line: a dark edge on the open eye, and across the
    // middle of a closed one.
    MeshData lid = BuildLidBand(
        {upperRadius, top, open, upperClosed, true, style.lashDegrees * kDeg, LashFactor(style)});
    // The lower lid moves less, so it can hug the eyeball closely.
    const float lowerRadius = std::max(1.035f, 1.005f / std::cos(0.5f * (lower - lowerClosed)));
    lid.Append(BuildLidBand({lowerRadius, lower, 215.0f * kDeg, lowerClosed, false,
                             0.5f * style.lashDegrees * kDeg, Color::White()}));
    return lid;
}

// lookYawDegrees turns the eyeball inside the part so that, placed on the face, it looks
// straight out of the screen rather than along the side of the head.
ModelNode BuildEye(const CharacterStyle& style, float lookYawDegrees) {
    const float r = style.eyeRadius;
    const Vec3 centre{0.0f, 0.0f, 0.4f * r};  // mostly sunk into the face
    ModelNode eyeball =
        MeshNode("Eyeball", MakeEllipsoid(Vec3::Zero(), Vec3::One() * r, 24, 16),
                 StyleMaterial(style, "EyeWhite", style.eyeWhite, MaterialUse::Part));
    eyeball.translation = centre;
    eyeball.rotation = Quat::Euler(0.0f, lookYawDegrees, 0.0f);
    eyeball.children.push_back(
        MeshNode("Iris", MakeFrontCap(1.006f * r, style.irisAngleDegrees * kDeg, 24, 4),
                 StyleMaterial(style, "Iris", style.iris, MaterialUse::Part)));
    eyeball.children.push_back(
        MeshNode("Pupil", MakeFrontCap(1.012f * r, style.pupilAngleDegrees * kDeg, 20, 3),
                 StyleMaterial(style, "Pupil", style.pupil, MaterialUse::Part)));
    // The catch-light sits up and to the viewer's left on both eyes, like one lamp.
    ModelNode highlight =
        MeshNode("Highlight", MakeFrontCap(1.018f * r, 7.0f * kDeg, 12, 2),
                 StyleMaterial(style, "Highlight", Color::White(), MaterialUse::Part));
    highlight.material.shader = "Unlit";
    highlight.material.hints.clear();
    highlight.rotation = Quat::TurnBetween(Vec3::Back(), Vec3{-0.3f, 0.35f, -0.89f}.Normalized());
    eyeball.children.push_back(std::move(highlight));

    MeshData lidMesh = BuildEyelidMesh(style);
    lidMesh.Scale(Vec3::One() * r);
    ModelNode eyelid = MeshNode("Eyelid", std::move(lidMesh),
                                StyleMaterial(style, "Eyelid", style.lid, MaterialUse::Part));
    eyelid.translation = centre;

    ModelNode eye;
    eye.name = "Eye";
    eye.children.push_back(std::move(eyeball));
    eye.children.push_back(std::move(eyelid));
    return eye;
}

}  // namespace

Model BuildPartModel(FacePartKind kind, const CharacterStyle& style) {
    const PartPlacement placement = PlacementOf(kind, style);
    const float lean = placement.leanZPerY;
    ModelNode root;
    switch (kind) {
        case FacePartKind::Nose: {
            MeshData mesh = BuildNoseMesh(style);
            mesh.Shear(lean);
            root = MeshNode("Nose", std::move(mesh),
                            StyleMaterial(style, "Skin", style.skin, MaterialUse::Part));
            break;
        }
        case FacePartKind::Lip: {
            MeshData mesh = BuildLipMesh(style);
            mesh.Shear(lean);
            root = MeshNode("Lip", std::move(mesh),
                            StyleMaterial(style, "Lips", style.lips, MaterialUse::Part));
            break;
        }
        case FacePartKind::EyeLeft:
        case FacePartKind::EyeRight:
            root = BuildEye(style, -placement.eulerDegrees.y);
            break;
        case FacePartKind::EyebrowLeft:
        case FacePartKind::EyebrowRight: {
            MeshData mesh = BuildBrowMesh(style, SideOf(kind));
            mesh.Shear(lean);
            root = MeshNode("Eyebrow", std::move(mesh),
                            StyleMaterial(style, "Brows", style.brows, MaterialUse::Part));
            break;
        }
    }
    Model model;
    model.name = FileNameOf(kind) + "_" + style.name;
    model.roots.push_back(std::move(root));
    return model;
}

}  // namespace baker
