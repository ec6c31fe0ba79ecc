/*
 * Runs a ParticleEmitter through time and checks how many particles it holds, how they move and
 * when they end. FrameDriver advances the whole scene frame by frame, while Simulate steps one
 * emitter by the given seconds. Settings are public fields that must be set before Play or Emit,
 * since Play itself already emits the first burst.
 */
#include "engine/render/particle_emitter.h"

#include <gtest/gtest.h>

#include "engine/platform/headless/frame_driver.h"
#include "engine/render/particle_renderer.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

// An emitter built stopped, so each test sets it up before playing.
ParticleEmitter& AddEmitter(Scene& scene) {
    SceneObject& o = scene.CreateObject("sparks");
    auto& e = o.AddComponent<ParticleEmitter>();
    // A new emitter is already emitting when AddComponent returns. Stop ends that, and Clear
    // removes whatever it emitted with its default settings.
    e.Stop();
    e.Clear();
    return e;
}

}  // namespace

TEST(ParticleEmitter, EmitsAtItsRateOverGameTime) {
    Scene scene;
    auto& e = AddEmitter(scene);
    e.emissionRate = 30.0f;
    e.startLifetime = 10.0f;
    e.duration = 100.0f;
    e.Play();
    FrameDriver(scene).RunFrames(60);  // one second at 60 FPS
    // The margin of 1 allows for rounding over sixty time steps. No particle dies during the run,
    // because the lifetime of 10 seconds is longer.
    EXPECT_NEAR(e.ParticleCount(), 30, 1);
}

TEST(ParticleEmitter, BurstsOncePerCycleAndStopsWhenNotLooping) {
    Scene scene;
    auto& e = AddEmitter(scene);
    // With no steady rate, bursts are the only source and the counts are multiples of 12.
    e.emissionRate = 0.0f;
    e.burstCount = 12;
    e.duration = 0.5f;
    e.startLifetime = 10.0f;
    e.looping = true;
    e.Play();
    EXPECT_EQ(e.ParticleCount(), 12);
    // 0.6 seconds passes the end of the first 0.5 second cycle, so a second burst joins the 12
    // particles that are still alive.
    e.Simulate(0.6f);
    EXPECT_EQ(e.ParticleCount(), 24);

    e.Clear();
    e.looping = false;
    e.Play();
    // The same step passes the end of the cycle again, but without looping no new cycle begins and
    // the count stays at 12.
    e.Simulate(0.6f);
    EXPECT_EQ(e.ParticleCount(), 12);
    EXPECT_FALSE(e.IsEmitting());
    EXPECT_TRUE(e.IsAlive());  // its particles live on
}

TEST(ParticleEmitter, ParticlesMoveUnderGravityAndFadeOverTheirLife) {
    Scene scene;
    auto& e = AddEmitter(scene);
    e.GetTransform().SetPosition({1, 2, 3});
    e.GetTransform().SetEulerAngles({-90, 0, 0});  // +z turned to +y: shoot straight up
    e.spreadAngle = 0.0f;
    e.startSpeed = 10.0f;
    e.gravity = {0, -10, 0};
    e.startLifetime = 2.0f;
    e.startColor = {1, 1, 1, 1};
    e.endColor = {1, 0, 0, 0};
    e.Emit(1);
    // Small steps keep the error small: at 0.01 seconds the height is off by about 0.05, which the
    // margin of 0.06 below allows for.
    for (int i = 0; i < 100; ++i) e.Simulate(0.01f);  // one second
    ASSERT_EQ(e.ParticleCount(), 1);
    const Particle& p = e.Particles()[0];
    EXPECT_NEAR(p.velocity.y, 0.0f, 1e-3f);         // at the top of its flight
    EXPECT_NEAR(p.position.y, 2.0f + 5.0f, 0.06f);  // 10 t - 5 t^2 at t = 1 (Euler steps)
    EXPECT_NEAR(p.position.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-4f);  // half its life
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    e.Simulate(1.01f);                // past the two seconds despite float sums
    EXPECT_EQ(e.ParticleCount(), 0);  // lifetime over
    EXPECT_FALSE(e.IsAlive());
}

TEST(ParticleEmitter, DirectionsStayInsideTheCone) {
    Scene scene;
    auto& e = AddEmitter(scene);
    e.spreadAngle = 30.0f;
    e.startSpeed = 1.0f;
    // Emit obeys this cap, so it must be at least the number requested below.
    e.maxParticles = 500;
    e.Emit(500);
    for (const Particle& p : e.Particles())
        EXPECT_LE(Vec3::Angle(p.velocity, Vec3::Forward()), 30.01f);
}

TEST(ParticleEmitter, NeverHoldsMoreThanMaxParticles) {
    Scene scene;
    auto& e = AddEmitter(scene);
    e.maxParticles = 5;
    e.emissionRate = 1000.0f;
    e.startLifetime = 10.0f;
    e.Play();
    // A quarter second at this rate would give 250 particles; the cap leaves 5, and a direct Emit
    // is held to it too.
    e.Simulate(0.25f);
    EXPECT_EQ(e.ParticleCount(), 5);
    e.Emit(3);
    EXPECT_EQ(e.ParticleCount(), 5);
}

TEST(ParticleEmitter, PlaysOnAwakeAndTheRendererFindsIt) {
    Scene scene;
    SceneObject& o = scene.CreateObject("puff");
    // The renderer is added first, so the emitter does not exist yet when the renderer is created
    // and has to be found afterwards.
    auto& renderer = o.AddComponent<ParticleRenderer>();
    auto& e = o.AddComponent<ParticleEmitter>();
    EXPECT_TRUE(e.IsEmitting());
    EXPECT_EQ(renderer.Emitter(), &e);
    EXPECT_EQ(renderer.GetMaterial()->ShaderName(), "Unlit");
}
