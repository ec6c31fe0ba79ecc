#pragma once
// Setting an object's forward direction the way the face parts need it.

#include "engine/scene/transform.h"

namespace game {

// Turns `t` so that its forward is `forward` (up stays as close to world up as it
// can). A zero direction leaves the rotation as it is.
inline void SetForward(engine::Transform& t, engine::Vec3 forward) {
    if (forward.Normalized() == engine::Vec3::Zero()) return;
    t.SetRotation(engine::Quat::Facing(forward, engine::Vec3::Up()));
}

}  // namespace game
