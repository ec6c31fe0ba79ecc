#pragma once
// ParticleEmitter: a small CPU particle system. Emits at a rate or in bursts from the
// object's position into a cone around its +z, moves particles under gravity and
// fades their colour from start to end over their life. Simulated every frame by game
// time; ParticleRenderer (same object) says how they are drawn.

#include <cstdint>
#include <random>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/render/particle.h"
#include "engine/scene/component.h"

namespace engine {

class ParticleEmitter : public Component {
    FACESLING_COMPONENT(ParticleEmitter)

  public:
    bool playWhenEnabled = true;
    bool looping = true;
    float duration = 1.0f;       // seconds of one emission cycle
    float emissionRate = 10.0f;  // particles per second while emitting
    int burstCount = 0;          // particles emitted at once when a cycle starts
    int maxParticles = 100;
    float startLifetime = 1.0f;  // seconds
    float startSpeed = 1.0f;     // world units per second
    float startSize = 0.1f;      // world units
    Color startColor = Color::White();
    Color endColor = Color::White();  // colour at the end of life (colour over life)
    Vec3 gravity{0, 0, 0};            // world units per second squared
    float spreadAngle = 25.0f;        // cone half-angle around +z, degrees
    int randomSeed = 1;

    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    void Clear();
    // Emits `count` particles now (capped by maxParticles).
    void Emit(int count);
    bool IsEmitting() const { return isEmitting_; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return isEmitting_ || !particles_.empty(); }

    // Advances the system by `dt` seconds (what EveryFrame does with the frame time).
    void Simulate(float dt);

    const std::vector<Particle>& Particles() const { return particles_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }

    void Reflect(FieldVisitor& v) override;

  protected:
    void OnCreated() override;
    void EveryFrame() override;

  private:
    void StartCycle();
    Vec3 RandomDirection();

    // Runtime only:
    std::vector<Particle> particles_;
    bool isEmitting_ = false;
    float cycleTime_ = 0.0f;  // seconds into the current cycle
    float emitCarry_ = 0.0f;  // fractional particles owed by the rate
    std::mt19937 random_{1};
};

}  // namespace engine
