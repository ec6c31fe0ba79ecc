#pragma once
// ModelFit: measures a model by its meshes and fits it into a UI rectangle, so part
// models of very different sizes all show at one size on their tray buttons. What the
// rectangle is and when to fit are the caller's business.

#include "engine/math/vec3.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect.h"

namespace game {

struct ModelBounds {
    engine::Vec3 min{};
    engine::Vec3 max{};
    bool hasMesh = false;  // false: nothing drawn, min and max mean nothing

    engine::Vec3 Center() const { return (min + max) * 0.5f; }
    engine::Vec3 Size() const { return max - min; }
};

class ModelFit {
  public:
    // Bounds of every mesh under `model` (inactive ones too), in the local frame of
    // `frame`; null `frame` means world space.
    static ModelBounds BoundsIn(const engine::SceneObject& model, const engine::Transform* frame);

    // Rescales `model` about its origin so that the larger of its width and height
    // is `fill` times the rectangle's shorter side, and moves it so its middle sits
    // on the rectangle's middle. Depth stays centred on the model's old depth. The
    // rectangle is in the parent's local frame. False (nothing changed) when the model
    // has no mesh or the rectangle or `fill` is empty.
    static bool FitIntoRect(engine::SceneObject& model, const engine::Rect& rect, float fill);
};

}  // namespace game
