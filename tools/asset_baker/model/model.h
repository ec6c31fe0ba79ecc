#pragma once
// Model: a small tree of named nodes, each with at most one mesh of one material, as the
// baker describes it in game space. Turning it into a file is GlbWriter's job.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "tools/asset_baker/geometry/mesh_data.h"

namespace baker {

struct MaterialDesc {
    std::string name;
    engine::Color baseColor = engine::Color::White();
    float roughness = 0.7f;
    // Hints for the game's material set-up, written to the material's extras.
    std::string shader = "Standard";
    std::map<std::string, float> hints;  // shader parameters, e.g. "_OutlineWidth"
};

struct ModelNode {
    std::string name;
    engine::Vec3 translation = engine::Vec3::Zero();
    engine::Quat rotation = engine::Quat::Identity();
    engine::Vec3 scale = engine::Vec3::One();
    std::shared_ptr<MeshData> mesh;  // none for a grouping node
    MaterialDesc material;
    bool isHidden = false;  // written as extras "hidden": colliders and helpers
    std::vector<ModelNode> children;
};

struct Model {
    std::string name;
    std::vector<ModelNode> roots;
};

// A node at the origin holding `mesh` in `material`.
ModelNode MeshNode(const std::string& name, MeshData mesh, MaterialDesc material);

}  // namespace baker
