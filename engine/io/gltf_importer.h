#pragma once
// ImportGlb: reads a binary glTF 2.0 model (.glb) into a prefab template: one object
// per node with its local transform, a MeshRenderer per mesh node (a
// SkinnedMeshRenderer when the mesh has morph targets, kept as named blend shapes),
// and a material from the base colour, base colour texture and the "shader" extra.
// glTF is right-handed; z is mirrored into the game's left-handed space. Skins,
// animations, cameras and lights are not read. Only self-contained files are read:
// references to outside files are refused.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/scene/scene_object.h"

namespace engine {

// Null with `error` set when the file cannot be used; `name` names the root object.
std::unique_ptr<SceneObject> ImportGlb(std::span<const std::uint8_t> bytes, const std::string& name,
                                       std::string& error);

}  // namespace engine
