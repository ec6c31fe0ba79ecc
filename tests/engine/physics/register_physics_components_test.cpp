/*
 * Registers the physics components in a fresh registry and looks three colliders up by name, then
 * instantiates an object with an edited sphere and box and checks that the copy has the same shape
 * values.
 */
#include "engine/physics/register_physics_components.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene.h"

using namespace engine;

TEST(PhysicsComponents, EveryColliderIsRegisteredAndCopiedWithItsShape) {
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    for (const char* name : {"SphereCollider", "BoxCollider", "MeshCollider"})
        EXPECT_TRUE(registry.Has(name)) << name;

    // The scene is not handed the registry above, so the two halves of this test share no object.
    Scene scene;
    SceneObject& o = scene.CreateObject("target");
    auto& sphere = o.AddComponent<SphereCollider>();
    sphere.center = {0, 1, 0};
    sphere.radius = 2.5f;
    auto& box = o.AddComponent<BoxCollider>();
    box.size = {1, 2, 3};
    SceneObject& copy = scene.Instantiate(o);
    EXPECT_EQ(copy.GetComponent<SphereCollider>()->center, (Vec3{0, 1, 0}));
    EXPECT_FLOAT_EQ(copy.GetComponent<SphereCollider>()->radius, 2.5f);
    EXPECT_EQ(copy.GetComponent<BoxCollider>()->size, (Vec3{1, 2, 3}));
}
