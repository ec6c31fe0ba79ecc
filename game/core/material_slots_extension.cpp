/*
 * Both entry points look up a renderer and hand it to one helper, which reads the material list,
 * overwrites its front and writes the whole list back.
 */
#include "game/core/material_slots_extension.h"

#include <algorithm>

#include "engine/render/particle_renderer.h"
#include "engine/render/renderer.h"

namespace game {

namespace {

// The slot count never changes: with 3 slots and 2 materials, slots 0 and 1 are replaced; with 1
// slot, the second material is ignored.
void OverwriteFirstSlots(engine::Renderer& renderer, const MaterialList& mat) {
    MaterialList slots = renderer.GetMaterials();
    size_t n = std::min(slots.size(), mat.size());
    std::copy_n(mat.begin(), n, slots.begin());
    renderer.SetMaterials(slots);
}

}  // namespace

void SetMaterials(engine::SceneObject& object, const MaterialList& mat) {
    if (auto* renderer = object.GetComponent<engine::Renderer>())
        OverwriteFirstSlots(*renderer, mat);
}

void SetRendererMaterials(engine::ParticleEmitter& emitter, const MaterialList& mat) {
    if (auto* renderer = emitter.GetComponent<engine::ParticleRenderer>())
        OverwriteFirstSlots(*renderer, mat);
}

}  // namespace game
