#pragma once
// Replaces the first materials of an object's renderer (or a particle emitter's
// renderer) by the given ones; slots past the given list keep their materials.
// An object without a renderer is left alone.

#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/scene_object.h"

namespace game {

using MaterialList = std::vector<std::shared_ptr<engine::Material>>;

void SetMaterials(engine::SceneObject& object, const MaterialList& mat);
void SetRendererMaterials(engine::ParticleEmitter& emitter, const MaterialList& mat);

}  // namespace game
