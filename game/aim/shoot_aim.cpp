#include "game/aim/shoot_aim.h"

#include <algorithm>
#include <initializer_list>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "game/data/consts.h"

namespace game {

void ShootAim::OnCreated() {
    InitParams();
}

void ShootAim::ScaleUpAndDownAnimation() {
    InitParams();
    engine::Scene* scene = GetScene();
    if (!scene) return;
    // A pulse already running would fight the new one.
    scene->Tweens().CancelAllOf(Owner());
    scene->Tweens()
        .Scale(Owner(), _defaultScale * kPulseScale, kPulseSeconds)
        .Repeat(-1, engine::RepeatMode::BackAndForth);
}

void ShootAim::StopScale() {
    InitParams();
    if (engine::Scene* scene = GetScene()) scene->Tweens().CancelAllOf(Owner());
    GetTransform().SetLocalScale(_defaultScale);
}

void ShootAim::ResetColor() {
    SetRenderColor(engine::Color::White());
    ShowMark(neutralMark);
}

void ShootAim::SetCorrectColor() {
    SetRenderColor(Consts::ANSWER_LINE_COLOR_CORRECT);
    ShowMark(correctMark);
}

void ShootAim::SetIncorrectColor() {
    SetRenderColor(Consts::ANSWER_LINE_COLOR_INCORRECT);
    ShowMark(incorrectMark);
}

void ShootAim::Reflect(engine::FieldVisitor& v) {
    v.Field("neutralMark", neutralMark);
    v.Field("correctMark", correctMark);
    v.Field("incorrectMark", incorrectMark);
}

void ShootAim::InitParams() {
    if (_areDefaultsRead) return;
    _areDefaultsRead = true;
    _renderer = GetComponent<engine::MeshRenderer>();
    _defaultScale = GetTransform().LocalScale();
    // The orbit's last dots pass in front of the marker: the marks draw after them, so
    // the dots never cover the very sign that tells the cue.
    for (const engine::Ref<engine::SceneObject>* mark : {&correctMark, &incorrectMark})
        if (engine::SceneObject* o = mark->Get())
            if (auto* sprite = o->GetComponent<engine::SpriteRenderer>()) {
                auto material = sprite->GetMaterial();
                material->SetRenderQueue(
                    std::max(material->RenderQueue(), engine::Material::kTransparentQueue) +
                    kMarkQueueLift);
            }
}

void ShootAim::SetRenderColor(engine::Color color) {
    InitParams();
    if (engine::MeshRenderer* renderer = _renderer.Get())
        renderer->GetMaterial()->SetMainColor(color);
}

// A missing mark is skipped; the others still switch.
void ShootAim::ShowMark(const engine::Ref<engine::SceneObject>& shown) {
    for (const engine::Ref<engine::SceneObject>* mark :
         {&neutralMark, &correctMark, &incorrectMark})
        if (engine::SceneObject* o = mark->Get()) o->SetActive(mark == &shown);
}

}  // namespace game
