/*
 * Answers each landing with a particle burst, a squash of the model, a floating text and, for a
 * duplicate, a shake of the head. `_watch` reports landings to `FaceParts_OnFixedOnFace`, which
 * takes the points from the change in total score since the last landing and grades them before
 * starting the effects. The grade picks the text and its colour. `_lastScore` and `_hasDuplicate`
 * carry over between landings, so these must be handled one at a time and in order.
 */
#include "game/feel/landing_answer.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "engine/math/portable_math.h"
#include "engine/math/quat.h"
#include "engine/render/material.h"
#include "engine/render/particle_renderer.h"
#include "engine/scene/scene.h"
#include "game/core/optional_manager.h"
#include "game/core/text_fade_tween.h"
#include "game/data/consts.h"
#include "game/face/face_parts_controller.h"
#include "game/judge/judge_manager.h"
#include "game/judge/score_manager.h"

namespace game {

LandingGrade GradeLanding(bool isDuplicate, bool isAfterDuplicate, bool isAtCorrectPosition,
                          int points) {
    // Tested first, so a second duplicate is still marked as one and not as a plain lost shot.
    if (isDuplicate) return LandingGrade::Duplicate;
    // The level is already lost: a green "+0" would read as a good shot.
    if (isAfterDuplicate || points < 0) return LandingGrade::Lost;
    return isAtCorrectPosition ? LandingGrade::Reached : LandingGrade::Partly;
}

std::string LandingText(LandingGrade grade, int points) {
    if (grade == LandingGrade::Duplicate) return "x";
    // A negative number brings its own minus sign, so only the others need a sign added: -5 gives
    // "-5", 0 gives "+0".
    return points < 0 ? fmt::format("{}", points) : fmt::format("+{}", points);
}

void LandingAnswer::BeforeFirstFrame() {
    // Soft dots need blending: a burst without a material of its own draws see-through.
    if (engine::ParticleEmitter* emitter = burst.Get()) {
        auto* renderer = emitter->GetComponent<engine::ParticleRenderer>();
        // A material already set on the renderer is kept.
        if (renderer && !renderer->SharedMaterial()) {
            auto material = std::make_shared<engine::Material>(renderer->DefaultShader());
            material->SetRenderQueue(engine::Material::kTransparentDefaultQueue);
            renderer->SetMaterial(material);
        }
    }
    // The baseline is read before landings are followed, so a score already present is not
    // credited to the first part.
    _lastScore = CurrentScore();
    _watch.Follow(*this, [this](FaceParts& part) { FaceParts_OnFixedOnFace(part); });
}

void LandingAnswer::EveryFrame() {
    _watch.Follow(*this, [this](FaceParts& part) { FaceParts_OnFixedOnFace(part); });
}

// The judge and the score keeper have run by now, so the score holds this landing.
void LandingAnswer::FaceParts_OnFixedOnFace(FaceParts& part) {
    const int score = CurrentScore();
    // If the score went from 100 to 150, this landing is worth 50. The baseline then moves to 150
    // for the next one.
    const int points = score - _lastScore;
    _lastScore = score;
    const LandingGrade grade =
        GradeLanding(part.isIncorrectParts, _hasDuplicate, IsAtItsPlace(part), points);
    // Never cleared here: from now on every landing that is not itself a duplicate is graded Lost.
    if (grade == LandingGrade::Duplicate) _hasDuplicate = true;
    ++_landings;
    _lastPoints = points;
    _lastGrade = grade;

    const engine::SceneObject* m = part.mesh.Get();
    const engine::Vec3 at = m ? m->GetTransform().Position() : part.GetTransform().Position();
    Burst(at);
    SquashAndSettle(part);
    ShowText(at, grade, points);
    if (grade == LandingGrade::Duplicate) ShakeHead();
}

void LandingAnswer::Reflect(engine::FieldVisitor& v) {
    v.Field("burst", burst);
    v.Field("pointsText", pointsText);
    v.Field("worldCamera", worldCamera);
    v.Field("uiCamera", uiCamera);
    v.Field("ceilingBar", ceilingBar);
    v.Field("burstCount", burstCount);
    v.Field("reachedColor", reachedColor);
    v.Field("partlyColor", partlyColor);
    v.Field("lostColor", lostColor);
    v.Field("textLift", textLift);
    v.Field("textRise", textRise);
    v.Field("textSeconds", textSeconds);
    v.Field("squash", squash);
    v.Field("squashSeconds", squashSeconds);
    v.Field("settleSeconds", settleSeconds);
    v.Field("shakeDegrees", shakeDegrees);
    v.Field("shakeSeconds", shakeSeconds);
}

void LandingAnswer::Burst(engine::Vec3 at) {
    engine::ParticleEmitter* emitter = burst.Get();
    if (!emitter) return;
    engine::Transform& t = emitter->GetTransform();
    t.SetPosition(at);
    // Spray toward the viewer, so the burst is seen over the face and not inside it.
    if (const engine::Camera* cam = worldCamera.Get()) {
        const engine::Vec3 toCamera = cam->GetTransform().Position() - at;
        // With the camera exactly at the landing point there is no direction to face, so the
        // emitter keeps its rotation.
        if (toCamera.SqrMagnitude() > 0.0f) t.SetRotation(engine::Quat::Facing(toCamera));
    }
    emitter->Emit(burstCount);
}

void LandingAnswer::SquashAndSettle(FaceParts& part) {
    engine::SceneObject* m = part.mesh.Get();
    engine::Scene* scene = GetScene();
    if (!m || !scene) return;
    const engine::Vec3 rest = m->GetTransform().LocalScale();
    // The squash factors multiply the scale the model already has: a rest of 2 with a factor of
    // 0.5 goes to 1, then settles back to 2.
    const engine::Vec3 squashed{rest.x * squash.x, rest.y * squash.y, rest.z * squash.z};
    scene->Tweens()
        .Sequence(*m)
        .Append(scene->Tweens().Scale(*m, squashed, squashSeconds).Curve(engine::Ease::OutQuad))
        .Append(scene->Tweens().Scale(*m, rest, settleSeconds).Curve(engine::Ease::OutBounce));
}

void LandingAnswer::ShowText(engine::Vec3 at, LandingGrade grade, int points) {
    engine::Text* templateText = pointsText.Get();
    engine::Scene* scene = GetScene();
    const engine::Camera* world = worldCamera.Get();
    const engine::Camera* ui = uiCamera.Get();
    // The text needs both cameras to carry a world point over to the UI; lacking any of these,
    // only the text is left out.
    if (!templateText || !scene || !world || !ui) return;

    engine::SceneObject& templateObject = templateText->Owner();
    engine::SceneObject& copy = scene->Instantiate(templateObject, templateObject.Parent());
    engine::Text* text = copy.GetComponent<engine::Text>();
    if (!text) {
        scene->Destroy(copy);
        return;
    }
    text->SetText(LandingText(grade, points));
    text->color = grade == LandingGrade::Reached  ? reachedColor
                  : grade == LandingGrade::Partly ? partlyColor
                                                  : lostColor;
    // Switched on here, after its words and colour are set, so the template itself can stay
    // inactive.
    copy.SetActive(true);

    // UI world units are screen pixels; the canvas scale turns reference pixels into them.
    const float scale = copy.GetTransform().WorldScale().y;
    // The point goes from the world to screen pixels, then through the UI camera into UI space.
    // The depth is taken from the copy, so the text stays on its template's layer.
    const engine::Vec3 screen = world->ToScreen(at);
    engine::Vec3 start = ui->FromScreen({screen.x, screen.y, 0.0f});
    engine::Transform& t = copy.GetTransform();
    start.z = t.Position().z;
    start.y += textLift * scale;
    const float rise = textRise * scale;
    // Near the top bar the whole climb moves down, keeping its length, so the points
    // never cross the level label or the stars.
    const engine::UiRect* bar = ceilingBar.Get();
    const engine::UiRect* own = copy.GetComponent<engine::UiRect>();
    if (bar && own) {
        // The highest middle the text may reach with its top edge still under the bar. With the
        // bar's edge at 1000, a text height of 40 and a rise of 100, this is 980 and the climb
        // starts no higher than 880.
        const float highest = bar->GetWorldRect().y - own->GetWorldRect().height * 0.5f;
        start.y = std::min(start.y, highest - rise);
    }
    t.SetPosition(start);

    const engine::Vec3 fullScale = t.LocalScale();
    // Pops up from 40% of its size; OutBack swings slightly past full size before settling.
    t.SetLocalScale(fullScale * 0.4f);
    scene->Tweens().Scale(copy, fullScale, 0.18f).Curve(engine::Ease::OutBack);
    engine::Ref<engine::SceneObject> ref(&copy);
    scene->Tweens()
        .Move(copy, start + engine::Vec3{0.0f, rise, 0.0f}, textSeconds)
        .Curve(engine::Ease::OutCubic)
        .Then([scene, ref] {
            // The copy may be gone by the time the climb ends, so it is looked up through the
            // reference first.
            if (engine::SceneObject* o = ref.Get()) scene->Destroy(*o);
        });
    // Delay and fade add up to `textSeconds`, so the text turns fully clear just as the climb ends
    // and the copy is destroyed. For 1 s it stays solid for 0.55 s and fades over 0.45 s.
    FadeTextAlpha(*text, 0.0f, textSeconds * 0.45f)
        .Delay(textSeconds * 0.55f)
        .Curve(engine::Ease::InQuad);
}

// A "no" of the head about its up axis, swinging less each time and ending exactly
// where it started, so the aim and the end pose are untouched.
void LandingAnswer::ShakeHead() {
    FacePartsController* controller = OptionalManager<FacePartsController>();
    Face* face = controller ? controller->face.Get() : nullptr;
    engine::Scene* scene = GetScene();
    // A shake begun during another would take a half-turned head as its rest pose and leave it
    // there.
    if (!face || !scene || _isShaking) return;
    engine::SceneObject& root = face->Owner();
    const engine::Quat rest = root.GetTransform().LocalRotation();
    engine::Ref<engine::SceneObject> ref(&root);
    const float degrees = shakeDegrees;
    _isShaking = true;
    scene->Tweens()
        .Float(root, 0.0f, 1.0f, shakeSeconds,
               [ref, rest, degrees](float u) {
                   engine::SceneObject* o = ref.Get();
                   if (!o) return;
                   constexpr float kSwings = 3.0f;
                   // Three full sine swings under an envelope that shrinks to zero. With 12
                   // degrees, the first peak near u = 1/12 is about 11 degrees, and at u = 0.75
                   // the swing is down to 3.
                   const float angle =
                       degrees * (1.0f - u) * engine::portable::Sin(u * kSwings * 6.2831853f);
                   // Each step is built from `rest`, not from the current rotation, so the turns
                   // do not add up.
                   o->GetTransform().SetLocalRotation(
                       rest * engine::Quat::AngleAxis(angle, engine::Vec3::Up()));
               })
        .Curve(engine::Ease::Linear)
        .Then([self = engine::Ref<LandingAnswer>(this), ref, rest] {
            // Restores the exact starting rotation, free of rounding from the last step. Head and
            // answer are checked separately, as either may be gone by now.
            if (engine::SceneObject* o = ref.Get()) o->GetTransform().SetLocalRotation(rest);
            if (LandingAnswer* answer = self.Get()) answer->_isShaking = false;
        });
}

// Inside its own judge box, as the judge's position condition has it.
bool LandingAnswer::IsAtItsPlace(const FaceParts& part) const {
    const JudgeManager* judge = OptionalManager<JudgeManager>();
    // Without a judge no landing counts as in place, so the best grade left is Partly.
    if (!judge) return false;
    return judge->GetPositionCondition(part.partsType).CalcScoreWith(part.rotationAngles) >=
           Consts::JUDGE_POSITION_CONDITION_SCORE;
}

int LandingAnswer::CurrentScore() const {
    const ScoreManager* score = OptionalManager<ScoreManager>();
    // Without a score keeper the total stays 0, so landings show "+0" unless they are duplicates.
    return score ? score->score : 0;
}

}  // namespace game
