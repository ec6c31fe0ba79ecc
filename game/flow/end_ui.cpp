/*
 * Shows the result it is given and passes the player's choice back to the game manager. SetResult
 * stores the outcome and switches texts and buttons, and must come before the first frame, which
 * reads the stored flag to decide between growing stars and hiding the template. Button clicks are
 * followed only while the screen is enabled; either one asks the manager for a reload and hides
 * the screen.
 */
#include "game/flow/end_ui.h"

#include "engine/scene/scene.h"
#include "game/core/transform_extension.h"
#include "game/flow/game_manager.h"
#include "game/judge/score_manager.h"

namespace game {

namespace {

// Takes null, so callers can pass references the scene left unset.
void SetObjectActive(engine::Component* c, bool active) {
    if (c) c->Owner().SetActive(active);
}

}  // namespace

void EndUi::OnEnabled() {
    _nextClick.Subscribe(nextButton.Get(), *this, [this] { NextButton_OnClicked(); });
    _retryClick.Subscribe(retryButton.Get(), *this, [this] { RetryButton_OnClicked(); });
}

// Runs after the game manager's SetResult and activation, so `success` is the result.
void EndUi::BeforeFirstFrame() {
    if (success) {
        SetStars();
    } else if (engine::Image* template_ = star.Get()) {
        // A lost level shows no star, even if the scene left the template visible.
        template_->Owner().SetActive(false);
    }
}

void EndUi::OnDisabled() {
    _nextClick.Unsubscribe();
    _retryClick.Unsubscribe();
}

void EndUi::SetResult(bool isSuccess) {
    _hasResult = true;
    success = isSuccess;
    SwitchResultText(isSuccess);
    SwitchButton(isSuccess);
}

void EndUi::NextButton_OnClicked() {
    if (GameManager* manager = GameManager::Instance()) manager->GoToNextLevel();
    // Hides the screen even when there is no manager to load a level.
    Owner().SetActive(false);
}

void EndUi::RetryButton_OnClicked() {
    if (GameManager* manager = GameManager::Instance()) manager->GoToSameLevelAgain();
    Owner().SetActive(false);
}

void EndUi::Reflect(engine::FieldVisitor& v) {
    v.Field("successText", successText);
    v.Field("failText", failText);
    v.Field("nextButton", nextButton);
    v.Field("retryButton", retryButton);
    v.Field("star", star);
    v.Field("success", success);
}

void EndUi::SwitchResultText(bool isSuccess) {
    SetObjectActive(successText.Get(), isSuccess);
    SetObjectActive(failText.Get(), !isSuccess);
}

void EndUi::SwitchButton(bool isSuccess) {
    SetObjectActive(nextButton.Get(), isSuccess);
    SetObjectActive(retryButton.Get(), !isSuccess);
}

void EndUi::SetStars() {
    engine::Image* first = star.Get();
    engine::Scene* scene = GetScene();
    if (!first || !scene) return;
    ScoreManager* score = ScoreManager::Instance();
    int count = score ? score->stars : 0;
    if (count <= 0) return;

    engine::SceneObject& templateObject = first->Owner();
    // Read before the loop sets the template's scale to zero; read later, it would give every star
    // a target of zero.
    const engine::Vec3 fullScale = templateObject.GetTransform().LocalScale();
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& starObject =
            i == 0 ? templateObject : CopyBeside(*scene, templateObject);
        // Each star starts at nothing, so it stays unseen while its delay runs.
        starObject.GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
        starObject.SetActive(true);
        // Growth takes 0.5 s but starts are 0.4 s apart, so neighbours overlap by 0.1 s: the third
        // star starts at 0.8 s and is full at 1.3 s.
        scene->Tweens()
            .Scale(starObject, fullScale, kStarGrowSeconds)
            .Curve(engine::Ease::Linear)
            .Delay(static_cast<float>(i) * kStarIntervalSeconds);
    }
}

}  // namespace game
