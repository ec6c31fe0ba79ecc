#pragma once
// ParticleRenderer: draws the particles of the ParticleEmitter on the same object as
// camera-facing quads with the renderer's material (default shader "Unlit").

#include "engine/render/particle_emitter.h"
#include "engine/render/renderer.h"

namespace engine {

class ParticleRenderer : public Renderer {
    FACESLING_COMPONENT(ParticleRenderer)

  public:
    // The emitter on the same object, or null.
    ParticleEmitter* Emitter() const { return GetComponent<ParticleEmitter>(); }

    const char* DefaultShader() const override { return "Unlit"; }
};

}  // namespace engine
