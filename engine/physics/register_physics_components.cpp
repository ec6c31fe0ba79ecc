/*
 * Adds the sphere, box and mesh colliders to the caller's registry; their abstract base Collider
 * is not registered itself.
 */
#include "engine/physics/register_physics_components.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<SphereCollider>();
    registry.Register<BoxCollider>();
    registry.Register<MeshCollider>();
}

}  // namespace engine
