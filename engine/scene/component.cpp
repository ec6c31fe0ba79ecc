/*
 * Forwards a component's requests to its owner and scene. Without a scene, as on a template,
 * enabling only changes the flag and routine calls do nothing.
 */
#include "engine/scene/component.h"

#include "engine/scene/scene.h"

namespace engine {

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}

Scene* Component::GetScene() const {
    return owner_ ? owner_->GetScene() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    // Taken before the flag changes, so the scene can tell whether the component was live
    // beforehand.
    bool wasLive = live_;
    enabled_ = enabled;
    if (Scene* s = GetScene()) s->OnEnabledChanged(*this, wasLive);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(RoutineStep step) {
    Scene* s = GetScene();
    // A routine cannot run on a template or an inactive component.
    if (!s || !IsActiveAndEnabled()) return {};
    // The routine starts from the scene clock's current time, with this component as its owner.
    return s->Routines().Start(*this, std::move(step), s->Clock().time);
}

void Component::StopRoutine(RoutineHandle handle) {
    if (Scene* s = GetScene()) s->Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (Scene* s = GetScene()) s->Routines().StopAllOwnedBy(*this);
}

}  // namespace engine
