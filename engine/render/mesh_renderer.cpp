/*
 * Visits the mesh first, then the base renderer's own fields.
 */
#include "engine/render/mesh_renderer.h"

namespace engine {

void MeshRenderer::Reflect(FieldVisitor& v) {
    v.Field("mesh", mesh_);
    Renderer::Reflect(v);
}

}  // namespace engine
