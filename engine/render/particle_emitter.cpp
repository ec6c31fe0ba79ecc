/*
 * Runs a particle system on the CPU: each step ages and moves the live particles, drops the
 * expired ones, then adds new ones while emitting. Because moving comes first, a particle emitted
 * by a step stays at its origin with age 0 until the next one. Rate emission and cycle bursts both
 * go through Emit, which applies the cap. Play restarts the cycle, with its burst, but keeps live
 * particles.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene.h"

namespace engine {

namespace {
constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kTwoPi = 6.28318530718f;
}  // namespace

void ParticleEmitter::OnCreated() {
    // Seeding comes before Play, whose first burst already draws from the generator.
    random_.seed(static_cast<std::uint32_t>(randomSeed));
    if (playWhenEnabled) Play();
}

void ParticleEmitter::EveryFrame() {
    if (Scene* scene = GetScene()) Simulate(scene->Clock().deltaTime);
}

void ParticleEmitter::Play() {
    isEmitting_ = true;
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
    StartCycle();
}

void ParticleEmitter::Stop() {
    isEmitting_ = false;
}

void ParticleEmitter::Clear() {
    particles_.clear();
}

void ParticleEmitter::Emit(int count) {
    // Negative when maxParticles was lowered below the live count; nothing is emitted then, and
    // the surplus lives out its time.
    int room = std::max(maxParticles, 0) - ParticleCount();
    count = std::min(count, room);
    if (count <= 0) return;
    const Transform& t = GetTransform();
    const Vec3 origin = t.Position();
    const Quat rotation = t.Rotation();
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = origin;
        p.velocity = rotation * RandomDirection() * startSpeed;
        p.lifetime = startLifetime;
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleEmitter::Simulate(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;

    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.color = Color::Lerp(startColor, endColor, p.NormalizedAge());
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!isEmitting_) return;
    // At rate 10 and dt 0.25, 2.5 particles are owed: 2 are emitted and 0.5 carries over, so the
    // next such step emits 3. Those refused at the cap are not owed again.
    emitCarry_ += std::max(emissionRate, 0.0f) * dt;
    int due = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(due);
    Emit(due);

    cycleTime_ += dt;
    if (cycleTime_ < duration) return;
    // The duration test also keeps a zero duration out of the loop below, which would never end.
    if (!looping || !(duration > 0.0f)) {
        isEmitting_ = false;
        return;
    }
    // One burst per cycle boundary crossed, even on a long frame.
    while (cycleTime_ >= duration) {
        cycleTime_ -= duration;
        StartCycle();
    }
}

void ParticleEmitter::Reflect(FieldVisitor& v) {
    v.Field("playWhenEnabled", playWhenEnabled);
    v.Field("looping", looping);
    v.Field("duration", duration);
    v.Field("emissionRate", emissionRate);
    v.Field("burstCount", burstCount);
    v.Field("maxParticles", maxParticles);
    v.Field("startLifetime", startLifetime);
    v.Field("startSpeed", startSpeed);
    v.Field("startSize", startSize);
    v.Field("startColor", startColor);
    v.Field("endColor", endColor);
    v.Field("gravity", gravity);
    v.Field("spreadAngle", spreadAngle);
    v.Field("randomSeed", randomSeed);
}

void ParticleEmitter::StartCycle() {
    Emit(burstCount);
}

Vec3 ParticleEmitter::RandomDirection() {
    // Uniform over the spherical cap around +z.
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    float cosMax = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * kDeg2Rad);
    // Drawing the cosine evenly gives equal areas of the cap equal chances; an even angle would
    // crowd the axis.
    float cosTheta = 1.0f - unit(random_) * (1.0f - cosMax);
    float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    float phi = unit(random_) * kTwoPi;
    return {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
}

}  // namespace engine
