#pragma once
// One-component setters of a box collider's centre and size (local space).

#include "engine/physics/box_collider.h"

namespace game {

void SetCenterX(engine::BoxCollider& box, float x);
void SetCenterY(engine::BoxCollider& box, float y);
void SetCenterZ(engine::BoxCollider& box, float z);
void SetSizeX(engine::BoxCollider& box, float x);
void SetSizeY(engine::BoxCollider& box, float y);
void SetSizeZ(engine::BoxCollider& box, float z);

}  // namespace game
