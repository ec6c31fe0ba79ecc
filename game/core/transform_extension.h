#pragma once
// One-component setters on a transform (world or local position, local scale, local
// Euler angles) and a local pose copy. The other components are kept as read.

#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace game {

void SetPositionX(engine::Transform& t, float x);
void SetPositionY(engine::Transform& t, float y);
void SetPositionZ(engine::Transform& t, float z);
void SetLocalPosX(engine::Transform& t, float x);
void SetLocalPosY(engine::Transform& t, float y);
void SetLocalPosZ(engine::Transform& t, float z);
void SetLocalScaleX(engine::Transform& t, float x);
void SetLocalScaleY(engine::Transform& t, float y);
void SetLocalScaleZ(engine::Transform& t, float z);
// Degrees; the rotation is read and written back as Euler angles.
void SetLocalEulerAngleX(engine::Transform& t, float x);
void SetLocalEulerAngleY(engine::Transform& t, float y);
void SetLocalEulerAngleZ(engine::Transform& t, float z);
// Local position, then scale, then rotation; the parent stays `t`'s own.
void CopyLocallyFrom(engine::Transform& t, const engine::Transform& from);
// A copy of `original` under the same parent with the same local pose: the next of a row
// that the parent lays out.
engine::SceneObject& CopyBeside(engine::Scene& scene, engine::SceneObject& original);

}  // namespace game
