/*
 * Vertex and index lists are worked out in code and handed to new shared meshes, and small helpers
 * put those meshes, cameras and lights into a scene. Each Add function creates one object, sets
 * its transform, attaches one component and returns that component by reference, so a caller can
 * go on to adjust it. A mesh from a Make function goes to AddMesh with a material, which then
 * shares ownership of both with the caller.
 */
#pragma once
// Small scenes for the render tests: meshes, cameras and a light placed in code.

#include <cmath>
#include <memory>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"

namespace engine::testing {

// An axis-aligned cube of the given edge centred on the origin, flat-shaded.
inline std::shared_ptr<Mesh> MakeCube(float edge = 1.0f) {
    auto mesh = std::make_shared<Mesh>("cube");
    std::vector<Vec3> p;
    std::vector<Vec3> n;
    std::vector<std::uint32_t> idx;
    float h = edge * 0.5f;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& nn : normals) {
        // The y faces take x as their first edge direction, because the y axis would be parallel
        // to their normal and the cross product would be zero.
        Vec3 u = std::fabs(nn.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        Vec3 v = Vec3::Cross(nn, u);
        // Taken before the four corners are pushed, so it is the index of this face's first
        // corner. Faces share no vertices, as each corner needs its own face's normal: 24 vertices
        // and 36 indices in all.
        auto base = static_cast<std::uint32_t>(p.size());
        for (int k = 0; k < 4; ++k) {
            float su = (k == 1 || k == 2) ? 1.0f : -1.0f, sv = k >= 2 ? 1.0f : -1.0f;
            // For normal (1, 0, 0) and edge 1, corner k = 0 is ((1, 0, 0) - u - v) * 0.5, which
            // lies 0.5 out along x.
            p.push_back((nn + u * su + v * sv) * h);
            n.push_back(nn);
        }
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh->SetPositions(std::move(p));
    mesh->SetNormals(std::move(n));
    mesh->SetIndices(std::move(idx));
    return mesh;
}

// A square in the xy plane, facing -z (towards a default camera).
inline std::shared_ptr<Mesh> MakeQuad(float edge = 1.0f) {
    auto mesh = std::make_shared<Mesh>("quad");
    float h = edge * 0.5f;
    mesh->SetPositions({{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}});
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetIndices({0, 1, 2, 0, 2, 3});
    return mesh;
}

// A smooth sphere of the given radius (rings x segments quads), wound like every model:
// clockwise seen from outside.
inline std::shared_ptr<Mesh> MakeSphere(float radius = 1.0f, int rings = 24, int segments = 32) {
    auto mesh = std::make_shared<Mesh>("sphere");
    std::vector<Vec3> p, n;
    // Both loops run one past the count, so the seam column is stored twice and each row holds
    // segments + 1 vertices: 25 x 33 = 825 by default. Both counts must be at least 1, as the
    // angles are divided by them.
    for (int r = 0; r <= rings; ++r) {
        float theta = 3.14159265f * static_cast<float>(r) / rings;
        for (int s = 0; s <= segments; ++s) {
            float phi = 6.2831853f * static_cast<float>(s) / segments;
            Vec3 d{std::sin(theta) * std::cos(phi), std::cos(theta),
                   std::sin(theta) * std::sin(phi)};
            p.push_back(d * radius);
            n.push_back(d);
        }
    }
    std::vector<std::uint32_t> idx;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // Index of the quad's corner in row r; b is the same column one row on. With 32
            // segments, r = 1 and s = 2 give a = 35 and b = 68.
            auto a = static_cast<std::uint32_t>(r * (segments + 1) + s);
            auto b = a + static_cast<std::uint32_t>(segments + 1);
            idx.insert(idx.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    mesh->SetPositions(std::move(p));
    mesh->SetNormals(std::move(n));
    mesh->SetIndices(std::move(idx));
    return mesh;
}

inline Camera& AddCamera(Scene& scene, Vec3 position, Color background) {
    auto& object = scene.CreateObject("Camera");
    object.GetTransform().SetPosition(position);
    auto& camera = object.AddComponent<Camera>();
    camera.backgroundColor = background;
    return camera;
}

inline Light& AddLight(Scene& scene, Vec3 direction) {
    auto& object = scene.CreateObject("Light");
    // LookAt takes a point, so passing a direction works only because the new object has not been
    // moved from the origin. A light placed elsewhere must add its own position first.
    object.GetTransform().LookAt(direction);
    return object.AddComponent<Light>();
}

inline MeshRenderer& AddMesh(Scene& scene, std::shared_ptr<Mesh> mesh,
                             std::shared_ptr<Material> material, Vec3 position) {
    // The name is read before the pointer is moved from below, and the mesh must not be null.
    auto& object = scene.CreateObject(mesh->Name());
    object.GetTransform().SetPosition(position);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetSharedMesh(std::move(mesh));
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
}

}  // namespace engine::testing
