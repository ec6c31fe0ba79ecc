/*
 * Wraps a mesh and its material in a childless node, moving the vertex data into shared ownership.
 */
#include "tools/asset_baker/model/model.h"

#include <utility>

namespace baker {

ModelNode MeshNode(const std::string& name, MeshData mesh, MaterialDesc material) {
    ModelNode node;
    node.name = name;
    node.mesh = std::make_shared<MeshData>(std::move(mesh));
    node.material = std::move(material);
    return node;
}

}  // namespace baker
