#pragma once
// ImportGlb: reads a binary glTF 2.0 model (.glb) into a prefab template (built by
// GltfModelBuilder): nodes, meshes with morph targets, vertex colours and base colour
// textures, materials. glTF is right-handed; z is mirrored into the game's
// left-handed space. Colour factors and vertex colours are linear in glTF and become
// the engine's display values; textures are display values (sRGB) in both. What the
// game does not use (skins, animations, cameras, lights, other textures, unknown
// extensions) is skipped with one warning; a required extension it cannot read
// refuses the file. Only self-contained files are read: references to outside files
// are refused. No exception leaves it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include <vector>

#include "engine/render/mesh.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Null with `error` set when the file cannot be used; `name` names the root object
// (its stem) and starts every warning.
std::unique_ptr<SceneObject> ImportGlb(std::span<const std::uint8_t> bytes, const std::string& name,
                                       std::string& error);

// Every mesh in the file as ImportGlb builds it, also those no node places (for
// fuzzing and checking tools). `error` is set when the file or a mesh fails.
std::vector<std::shared_ptr<Mesh>> ImportGlbMeshes(std::span<const std::uint8_t> bytes,
                                                   const std::string& name, std::string& error);

}  // namespace engine
