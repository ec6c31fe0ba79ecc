/*
 * Pulses and recolours the aim marker, working from the scale it was placed with. Every operation
 * goes through InitParams first, so the placed scale is read before the first change, whichever
 * call comes first. Starting a pulse replaces a running one, and stopping it restores the placed
 * scale.
 */
#include "game/aim/shoot_aim.h"

#include "engine/scene/scene.h"
#include "game/data/consts.h"

namespace game {

void ShootAim::Awake() {
    InitParams();
}

void ShootAim::ScaleUpAndDownAnimation() {
    InitParams();
    engine::Scene* scene = GetScene();
    if (!scene) return;
    // A pulse already running would fight the new one.
    scene->Tweens().Kill(Owner());
    // A placed scale of 2 swings towards 2.2 in 0.3 s and back in another 0.3 s, without end.
    scene->Tweens()
        .Scale(Owner(), _defaultScale * kPulseScale, kPulseSeconds)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void ShootAim::StopScale() {
    InitParams();
    if (engine::Scene* scene = GetScene()) scene->Tweens().Kill(Owner());
    // The pulse can be cut at any point, so the scale is written back, even without a scene.
    GetTransform().SetLocalScale(_defaultScale);
}

void ShootAim::ResetColor() {
    SetRenderColor(engine::Color::White());
}

void ShootAim::SetCorrectColor() {
    SetRenderColor(Consts::ANSWER_LINE_COLOR_CORRECT);
}

void ShootAim::SetIncorrectColor() {
    SetRenderColor(Consts::ANSWER_LINE_COLOR_INCORRECT);
}

void ShootAim::InitParams() {
    if (_areDefaultsRead) return;
    _areDefaultsRead = true;
    _renderer = GetComponent<engine::MeshRenderer>();
    _defaultScale = GetTransform().LocalScale();
}

void ShootAim::SetRenderColor(engine::Color color) {
    InitParams();
    if (engine::MeshRenderer* renderer = _renderer.Get())
        renderer->GetMaterial()->SetMainColor(color);
}

}  // namespace game
