#include "tools/asset_baker/characters/head_model.h"

#include "tools/asset_baker/characters/face_layout.h"

#include <algorithm>
#include <cmath>

#include "tools/asset_baker/characters/head_shape.h"
#include "tools/asset_baker/characters/style_material.h"
#include "tools/asset_baker/geometry/shapes.h"
#include "tools/asset_baker/geometry/surface_builder.h"

namespace baker {

using engine::Color;
using engine::Vec3;

namespace {

constexpr float kDeg = kPi / 180.0f;

MeshData BuildSkin(const HeadShape& shape, int columns, int rows, float lift) {
    SurfaceDesc desc;
    desc.columns = columns;
    desc.rows = rows;
    desc.point = [&, lift](float u, float v) {
        return shape.SurfacePoint(SphereDirection(u, v)) * (1.0f + lift);
    };
    desc.inside = [](float, float) { return Vec3::Zero(); };
    return BuildSurface(desc);
}

// Angle from the top of the head down to the hairline at longitude u (0.5 = front),
// with or without the bangs' scallops.
float HairlineAngle(const CharacterStyle& style, float u, bool withBangs = true) {
    const float phi = (u - 0.5f) * 2.0f * kPi;
    const float frontness = std::cos(phi);  // 1 front, 0 sides, -1 back
    const float front = (90.0f - style.hairlinePitchDegrees) * kDeg;
    const float side = 90.0f * kDeg;
    const float back = 128.0f * kDeg;
    float angle = frontness >= 0.0f ? side + (front - side) * std::pow(frontness, 0.6f)
                                    : side + (back - side) * -frontness;
    // Bangs: scallops across the forehead that fade out toward the temples.
    if (!withBangs) return angle;
    const float fringeMask = SmoothStep(0.55f, 0.9f, frontness);
    const float scallop =
        std::pow(std::fabs(std::cos(0.5f * style.fringeScallops * phi * 2.0f)), 3.0f);
    angle += style.fringeWave * scallop * fringeMask;
    return angle;
}

MeshData BuildHair(const CharacterStyle& style, const HeadShape& shape) {
    SurfaceDesc desc;
    desc.columns = 64;
    desc.rows = 22;
    desc.point = [&](float u, float v) {
        // Rows follow the smooth hairline and bend to the scallops only near the edge,
        // so the bangs leave no ridges running up the cap.
        const float smooth = HairlineAngle(style, u, false);
        const float bangs = HairlineAngle(style, u) - smooth;
        const float theta = v * smooth + bangs * std::pow(v, 6.0f);
        const float phi = (u - 0.5f) * 2.0f * kPi;
        const Vec3 dir{std::sin(theta) * std::sin(phi), std::cos(theta),
                       -std::sin(theta) * std::cos(phi)};
        // A full cap that tucks under the skin at the hairline, so no edge shows.
        const float volume = 0.06f + 0.035f * std::cos(theta * 0.9f);
        const float thickness =
            volume * (1.0f - SmoothStep(0.82f, 1.0f, v)) - 0.01f * SmoothStep(0.9f, 1.0f, v);
        return shape.SurfacePoint(dir) * (1.0f + thickness);
    };
    desc.inside = [](float, float) { return Vec3::Zero(); };
    MeshData hair = BuildSurface(desc);
    if (style.hasBun) {
        const Vec3 back = HeadShape::SpotDirection(180.0f, 38.0f);
        hair.Append(MakeEllipsoid(shape.SurfacePoint(back) * 1.08f, {0.3f, 0.28f, 0.26f}, 24, 14));
    }
    return hair;
}

MeshData BuildEars(const HeadShape& shape) {
    MeshData ears;
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 dir = Vec3{side, -0.1f, 0.08f}.Normalized();
        const Vec3 centre = shape.SurfacePoint(dir) + Vec3{side * 0.03f, 0.0f, 0.0f};
        MeshData ear = MakeEllipsoid(Vec3::Zero(), {0.075f, 0.17f, 0.12f}, 20, 14);
        // Flared out a little at the back, as ears are.
        for (auto& p : ear.positions) p.x += side * 0.25f * std::max(0.0f, p.z);
        ear.Translate(centre);
        ears.Append(ear);
    }
    return ears;
}

// A round patch lying on the skin around a direction, for the blush.
MeshData BuildPatch(const HeadShape& shape, Vec3 centre, float halfWidth, float halfHeight) {
    const Vec3 across = Vec3::Cross(Vec3::Up(), centre).Normalized();
    const Vec3 up = Vec3::Cross(centre, across).Normalized();
    SurfaceDesc desc;
    desc.columns = 20;
    desc.rows = 4;
    desc.point = [=, &shape](float u, float v) {
        const float a = u * 2.0f * kPi;
        const Vec3 dir =
            (centre + across * (v * halfWidth * std::cos(a)) + up * (v * halfHeight * std::sin(a)))
                .Normalized();
        return shape.SurfacePoint(dir) * (1.008f + 0.004f * (1.0f - v * v));
    };
    desc.inside = [](float, float) { return Vec3::Zero(); };
    return BuildSurface(desc);
}

}  // namespace

Model BuildHeadModel(const CharacterStyle& style) {
    const HeadShape shape(style);
    ModelNode root;
    root.name = style.name + "_head";
    root.children.push_back(MeshNode("Head", BuildSkin(shape, 60, 38, 0.0f),
                                     StyleMaterial(style, "Skin", style.skin, MaterialUse::Head)));
    root.children.push_back(MeshNode("Ears", BuildEars(shape),
                                     StyleMaterial(style, "Skin", style.skin, MaterialUse::Head)));
    root.children.push_back(MeshNode("Hair", BuildHair(style, shape),
                                     StyleMaterial(style, "Hair", style.hair, MaterialUse::Head)));
    MeshData cheeks;
    for (float side : {-1.0f, 1.0f}) {
        cheeks.Append(
            BuildPatch(shape, HeadShape::SpotDirection(side * 38.0f, -17.0f), 0.13f, 0.085f));
    }
    root.children.push_back(
        MeshNode("Cheeks", std::move(cheeks),
                 StyleMaterial(style, "Blush", style.blush, MaterialUse::Head)));
    // Low-poly and closed so a ray from any side finds it; slightly outside the skin
    // so parts placed on it never sink in.
    ModelNode surface =
        MeshNode("FaceSurface", BuildSkin(shape, 24, 16, 0.006f),
                 StyleMaterial(style, "FaceSurface", Color{1, 1, 1, 0}, MaterialUse::Head));
    surface.material.shader = "Unlit";
    surface.material.hints.clear();
    surface.isHidden = true;
    root.children.push_back(std::move(surface));
    // Every mesh moves up so the origin is the aim centre (see face_layout.h).
    for (ModelNode& child : root.children)
        if (child.mesh)
            for (Vec3& p : child.mesh->positions) p.y += kAimCentreDrop;
    Model model;
    model.name = root.name;
    model.roots.push_back(std::move(root));
    return model;
}

}  // namespace baker
