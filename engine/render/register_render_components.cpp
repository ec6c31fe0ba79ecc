/*
 * Hands the registry the concrete render component types one by one as template arguments, so a
 * new type needs its own include and line here. Renderer, the shared base of several of them, has
 * no entry.
 */
#include "engine/render/register_render_components.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<Camera>();
    registry.Register<Light>();
    registry.Register<MeshRenderer>();
    registry.Register<SkinnedMeshRenderer>();
    registry.Register<SpriteRenderer>();
    registry.Register<ParticleEmitter>();
    registry.Register<ParticleRenderer>();
    registry.Register<TextLabel>();
}

}  // namespace engine
