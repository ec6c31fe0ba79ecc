#pragma once
// The motion the face's expressions share: a blend-shape weight that moves at a
// constant speed while its status is a moving one and rests once it gets there, and a
// pose held for a moment before the expression goes back.

#include <span>

#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene.h"
#include "engine/time/tween.h"
#include "engine/time/tween_manager.h"

namespace game {

enum class WeightMove { Rise, Fall };

// One moving status of an expression: which way the weight goes, where it stops and
// the status it rests in there.
template <class Status>
struct ExpressionLeg {
    Status moving;
    WeightMove move;
    float target;
    Status rest;
};

enum class ExpressionStep { Resting, Moving, Arrived };

// One frame: rises or falls by step and stops at the target; true on arrival. The way
// is fixed, not towards the target, so a weight already past it arrives at once.
bool MoveWeight(float& weight, WeightMove move, float target, float step);

// Moves weight by one frame's step when status is one of the legs' moving statuses,
// and switches status to the leg's rest on arrival. A resting status leaves the weight
// alone, so a weight set elsewhere stays.
template <class Status>
ExpressionStep StepExpression(Status& status, float& weight, float step,
                              std::span<const ExpressionLeg<Status>> legs) {
    for (const ExpressionLeg<Status>& leg : legs) {
        if (leg.moving != status) continue;
        if (!MoveWeight(weight, leg.move, leg.target, step)) return ExpressionStep::Moving;
        status = leg.rest;
        return ExpressionStep::Arrived;
    }
    return ExpressionStep::Resting;
}

// One frame of an expression shown on blend shape 0 of mesh: the weight moves at speed
// per second of the component's scene clock (none without a scene), and the mesh is
// written only while it moves.
template <class Status>
ExpressionStep StepBlendShape(const engine::Component& component, engine::SkinnedMeshRenderer& mesh,
                              float speed, Status& status, float& weight,
                              std::span<const ExpressionLeg<Status>> legs) {
    const engine::Scene* scene = component.GetScene();
    const float step = speed * (scene ? scene->Clock().deltaTime : 0.0f);
    const ExpressionStep moved = StepExpression<Status>(status, weight, step, legs);
    if (moved != ExpressionStep::Resting) mesh.SetBlendShapeWeight(0, weight);
    return moved;
}

// Calls back on the component once seconds have passed, unless it is gone by then; the
// tween is tied to its object so unloading the object ends it. Without a scene nothing
// is scheduled and handle stays as it was.
template <class T>
void AfterHold(T& component, float seconds, void (T::*then)(), engine::TweenHandle& handle) {
    engine::Scene* scene = component.GetScene();
    if (!scene) return;
    handle = scene->Tweens()
                 .Sequence(component.Owner())
                 .Wait(seconds)
                 .Call([self = engine::Ref<T>(&component), then] {
                     // The component may go while its object (the tween's target) stays.
                     if (T* alive = self.Get()) (alive->*then)();
                 });
}

// A pose that undoes itself: armed when asked for, it waits until the pose is reached,
// holds it for a moment and then calls back; a final look calls it off.
class HeldPose {
  public:
    void Arm() { _armed = true; }
    bool Armed() const { return _armed; }
    // Starts the hold if armed; call it once the pose is reached.
    template <class T>
    void HoldIfArmed(T& component, float seconds, void (T::*then)()) {
        if (!_armed) return;
        _armed = false;
        AfterHold(component, seconds, then, _tween);
    }
    void Cancel() {
        _armed = false;
        _tween.Cancel();
    }

  private:
    bool _armed = false;
    engine::TweenHandle _tween;  // the pending undo
};

}  // namespace game
