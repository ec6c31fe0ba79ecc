/*
 * Plays a looping hand gesture from chained tweens and hides it at the first touch. The finger
 * pulses, the pointer appears, both move down, the finger pulses again, the pointer returns and
 * shrinks, and the finger goes back up to begin again. Each step starts the next from a tween
 * callback, so a cancelled or missing link ends the loop. The start positions and the pointer's
 * scale must be stored before the first round, since later steps move to those absolute values.
 */
#include "game/ui/help_ui.h"

#include <utility>

#include "engine/scene/scene.h"
#include "game/core/transform_extension.h"
#include "game/input/input_manager.h"

namespace game {

namespace {

engine::TweenManager* TweensOf(const engine::Component& c) {
    engine::Scene* scene = c.GetScene();
    return scene ? &scene->Tweens() : nullptr;
}

engine::SceneObject* ObjectOf(const engine::Ref<engine::Image>& image) {
    engine::Image* i = image.Get();
    return i ? &i->Owner() : nullptr;
}

// The finger's next sequence, starting with a pulse: up, `atTop`, then back to the scale
// it started from, so the finger never creeps up.
engine::SequenceBuilder PulseFinger(engine::TweenManager& tweens, engine::SceneObject& f,
                                    std::function<void()> atTop) {
    // Old tweens go first so that none changes the scale after it is read. A scale of 1.0 rises to
    // 1.05 and comes back to 1.0.
    tweens.CancelAllOf(f);
    const engine::Vec3 s = f.GetTransform().LocalScale();
    return tweens.Sequence(f)
        .Append(tweens.Scale(f, s * HelpUi::HELP_FINGER_SCALE_RATE, HelpUi::HELP_FINGER_SCALE_TIME)
                    .Curve(engine::Ease::OutCubic))
        .Call(std::move(atTop))
        .Append(tweens.Scale(f, s, HelpUi::HELP_FINGER_SCALE_TIME).Curve(engine::Ease::InCubic));
}

}  // namespace

void HelpUi::OnEnabled() {
    InputManager* input = InputManager::Instance();
    if (!input) return;
    // The manager is remembered so that OnDisabled removes the listener from the same one it was
    // added to.
    _input = input;
    _touchListener =
        input->onTouchBegan.Add(*this, [this](engine::Vec3 p) { Input_OnTouchBegan(p); });
}

void HelpUi::BeforeFirstFrame() {
    // Both stores come before ShowAnimation, which places the images at the stored heights and
    // would otherwise use the default 0.
    StoreFingerPosition();
    StorePointerDefaultPositionAndScale();
    ShowAnimation();
}

// Hidden for good: the loop's tweens would only run on unseen images.
void HelpUi::OnDisabled() {
    if (InputManager* input = _input.Get()) input->onTouchBegan.Remove(_touchListener);
    _input = nullptr;
    _touchListener = {};
    if (engine::TweenManager* tweens = TweensOf(*this)) {
        if (engine::SceneObject* f = ObjectOf(finger)) tweens->CancelAllOf(*f);
        if (engine::SceneObject* p = ObjectOf(pointer)) tweens->CancelAllOf(*p);
        // The component's own object carries the waiting sequence used when there is no pointer.
        tweens->CancelAllOf(Owner());
    }
}

void HelpUi::ShowAnimation() {
    if (engine::SceneObject* f = ObjectOf(finger)) {
        SetLocalPosY(f->GetTransform(), _fingerDefaultPositionY);
        f->SetActive(true);
    }
    if (engine::SceneObject* p = ObjectOf(pointer)) {
        SetLocalPosY(p->GetTransform(), _pointerDefaultPositionY);
        p->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
        p->SetActive(true);
    }
    StartFingerHold();
}

void HelpUi::Input_OnTouchBegan(engine::Vec3 position) {
    // Where the touch landed does not matter. Enabling the object again only adds the listener;
    // the loop restarts through ShowAnimation.
    Owner().SetActive(false);
}

void HelpUi::Reflect(engine::FieldVisitor& v) {
    v.Field("finger", finger);
    v.Field("pointer", pointer);
}

void HelpUi::StoreFingerPosition() {
    if (engine::SceneObject* f = ObjectOf(finger))
        _fingerDefaultPositionY = f->GetTransform().LocalPosition().y;
}

// The pointer starts invisible.
void HelpUi::StorePointerDefaultPositionAndScale() {
    engine::SceneObject* p = ObjectOf(pointer);
    if (!p) return;
    _pointerDefaultPositionY = p->GetTransform().LocalPosition().y;
    // Read before the scale is zeroed below, or ShowPointer would grow the pointer to nothing.
    _pointerDefaultScale = p->GetTransform().LocalScale();
    p->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
}

// Press pulse, pointer shown beside it, a pause, then the drag.
void HelpUi::StartFingerHold() {
    engine::SceneObject* f = ObjectOf(finger);
    engine::TweenManager* tweens = TweensOf(*this);
    // Without a finger the loop never starts, and a pointer stays at zero scale.
    if (!f || !tweens) return;
    PulseFinger(*tweens, *f, Guarded(&HelpUi::ShowPointer))
        .Wait(HELP_FINGER_DELAY_TIME)
        // One callback: the drag kills this sequence, and the pointer must still follow.
        .Call([self = engine::Ref<HelpUi>(this)] {
            if (HelpUi* help = self.Get()) {
                help->DragFingerDown();
                help->MovePointerDown();
            }
        });
}

void HelpUi::DragFingerDown() {
    engine::SceneObject* f = ObjectOf(finger);
    engine::TweenManager* tweens = TweensOf(*this);
    if (!f || !tweens) return;
    tweens->CancelAllOf(*f);
    // The goal is counted from the stored height, not the present one, so rounds do not drift: a
    // start of 100 always drags to -300.
    tweens->Sequence(*f)
        .Append(tweens->MoveLocalY(*f, _fingerDefaultPositionY - HELP_FINGER_MOVE_DISTANCE,
                                   HELP_FINGER_MOVE_TIME))
        .Wait(HELP_FINGER_DELAY_TIME)
        .Call(Guarded(&HelpUi::EndFingerHold));
}

// Release pulse; the pointer returns and shrinks, then the finger goes back up.
void HelpUi::EndFingerHold() {
    engine::SceneObject* f = ObjectOf(finger);
    engine::TweenManager* tweens = TweensOf(*this);
    if (!f || !tweens) return;
    // The pointer's return starts at the top of the pulse and takes 0.75 * 0.5 + 0.15 = 0.525 s,
    // so the finger's 0.15 s shrink is over before MoveFingerDefaultPosition cancels its tweens.
    PulseFinger(*tweens, *f, Guarded(&HelpUi::MovePointerDefaultPosition));
}

void HelpUi::MoveFingerDefaultPosition() {
    engine::SceneObject* f = ObjectOf(finger);
    engine::TweenManager* tweens = TweensOf(*this);
    if (!f || !tweens) return;
    tweens->CancelAllOf(*f);
    // Closes the loop: StartFingerHold runs only once the finger is back at its stored height.
    tweens->Sequence(*f)
        .Append(tweens->MoveLocalY(*f, _fingerDefaultPositionY, HELP_FINGER_MOVE_TIME))
        .Call(Guarded(&HelpUi::StartFingerHold));
}

void HelpUi::ShowPointer() {
    engine::SceneObject* p = ObjectOf(pointer);
    engine::TweenManager* tweens = TweensOf(*this);
    if (!p || !tweens) return;
    tweens->Scale(*p, _pointerDefaultScale, HELP_FINGER_SCALE_TIME);
}

void HelpUi::MovePointerDown() {
    engine::SceneObject* p = ObjectOf(pointer);
    engine::TweenManager* tweens = TweensOf(*this);
    if (!p || !tweens) return;
    // Same distance and time as the finger's drag, which keeps the two side by side. No step hangs
    // on this tween; the finger's sequence leads on to the release.
    tweens->MoveLocalY(*p, _pointerDefaultPositionY - HELP_FINGER_MOVE_DISTANCE,
                       HELP_FINGER_MOVE_TIME);
}

void HelpUi::MovePointerDefaultPosition() {
    engine::TweenManager* tweens = TweensOf(*this);
    if (!tweens) return;
    const float returnTime = kPointerReturnShare * HELP_FINGER_MOVE_TIME;
    engine::SceneObject* p = ObjectOf(pointer);
    if (!p) {
        // The finger's return hangs on the pointer's; without a pointer keep the beat.
        tweens->Sequence(Owner())
            .Wait(returnTime + HELP_FINGER_SCALE_TIME)
            .Call(Guarded(&HelpUi::MoveFingerDefaultPosition));
        return;
    }
    tweens->Sequence(*p)
        .Append(tweens->MoveLocalY(*p, _pointerDefaultPositionY, returnTime))
        .Call(Guarded(&HelpUi::HidePointer));
}

void HelpUi::HidePointer() {
    engine::SceneObject* p = ObjectOf(pointer);
    engine::TweenManager* tweens = TweensOf(*this);
    if (!p || !tweens) return;
    // The finger's return waits for the shrink to finish, so the pointer is gone before the hand
    // goes up.
    tweens->Scale(*p, {0.0f, 0.0f, 0.0f}, HELP_FINGER_SCALE_TIME)
        .Then(Guarded(&HelpUi::MoveFingerDefaultPosition));
}

std::function<void()> HelpUi::Guarded(void (HelpUi::*step)()) {
    // Captures a Ref instead of a bare this, and looks it up when the tween fires, so a step whose
    // component is gone is skipped.
    return [self = engine::Ref<HelpUi>(this), step] {
        if (HelpUi* help = self.Get()) (help->*step)();
    };
}

}  // namespace game
