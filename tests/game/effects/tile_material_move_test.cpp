/*
 * Checks how a texture offset scrolls over one scene step. Each case gives a line object a shared
 * material, sets a velocity and steps the scene once, then reads the offset from the renderer's
 * own copy. A second test runs the component on an object with no renderer.
 */
#include "game/effects/tile_material_move.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"

using engine::Material;
using engine::Vec2;
using game::TileMaterialMove;

TEST(TileMaterialMove, ScrollsTheOwnCopyAndWrapsOncePerFrame) {
    struct Case {
        Vec2 start;
        Vec2 velocity;  // per second
        float dt;
        Vec2 expected;
    };
    // The expected offset is start + velocity * dt, shifted by 1 when it leaves the range 0 to 1:
    // 0.99 + 0.5 * 0.04 = 1.01 gives 0.01, and 0.01 - 0.02 = -0.01 gives 0.99.
    const Case cases[] = {
        {{0.0f, 0.0f}, {0.5f, 0.0f}, 0.1f, {0.05f, 0.0f}},     // default speed
        {{0.99f, 0.0f}, {0.5f, 0.0f}, 0.04f, {0.01f, 0.0f}},   // past 1: wraps
        {{0.75f, 0.0f}, {1.0f, 0.0f}, 0.25f, {1.0f, 0.0f}},    // exactly 1 stays
        {{0.01f, 0.5f}, {-0.5f, 0.0f}, 0.04f, {0.99f, 0.5f}},  // below 0: wraps up
        {{0.25f, 0.5f}, {-1.0f, 1.0f}, 0.25f, {0.0f, 0.75f}},  // exactly 0 stays
    };
    for (const Case& c : cases) {
        engine::Scene scene;
        auto shared = std::make_shared<Material>("Unlit");
        shared->SetMainTextureOffset(c.start);
        auto& line = scene.CreateObject("line");
        auto& renderer = line.AddComponent<engine::MeshRenderer>();
        renderer.SetSharedMaterial(shared);
        auto& mover = line.AddComponent<TileMaterialMove>();
        mover.SetOffsetVelocity(c.velocity);

        scene.Step(c.dt);  // BeforeFirstFrame takes the copy, then the first EveryFrame scrolls it

        ASSERT_TRUE(renderer.HasOwnMaterial());
        Vec2 got = renderer.GetMaterial()->MainTextureOffset();
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f) << c.start.x << " -> " << c.expected.x;
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f) << c.start.y << " -> " << c.expected.y;
        EXPECT_EQ(shared->MainTextureOffset(), c.start);  // the shared asset is untouched
    }
}

TEST(TileMaterialMove, WithoutRendererDoesNothing) {
    engine::Scene scene;
    auto& mover = scene.CreateObject("bare").AddComponent<TileMaterialMove>();
    scene.Step(0.1f);
    // The step must get through with no material to scroll, and the velocity keeps its default of
    // half a texture width per second.
    EXPECT_EQ(mover.OffsetVelocity(), Vec2(0.5f, 0.0f));
}
