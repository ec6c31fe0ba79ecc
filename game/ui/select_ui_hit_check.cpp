/*
 * Follows one touch from a press on the tray to its release. CheckPointHitUi picks the clickable
 * button under the point and, if there is one, listens to the input manager's move and end events.
 * Moves first wait for the finger to leave the tray, which sets _isDragSuccess and shows the
 * clone; later moves carry the clone. The end of the touch raises the button's click only with
 * that flag set, and a cancelled touch drops the gesture without a click.
 */
#include "game/ui/select_ui_hit_check.h"

#include "engine/scene/scene.h"
#include "game/input/input_manager.h"
#include "game/ui/parts_select_ui.h"

namespace game {

void SelectUiHitCheck::EveryFrame() {
    if (!_endedListener.IsValid()) return;  // no drag from a button is followed
    engine::Scene* scene = GetScene();
    if (!scene || scene->Touches().TouchCount() == 0) return;
    if (scene->Touches().GetTouch(0).phase == engine::TouchPhase::Cancelled)
        CancelCheckPointHitUi();
}

bool SelectUiHitCheck::Contains(const engine::UiRect& rect, engine::Vec2 point) const {
    return rect.ContainsScreenPoint(point, uiCamera.Get());
}

// The answer depends on the tray's rectangle alone: a press between buttons, or on an unclickable
// one, still returns true but picks no button.
bool SelectUiHitCheck::CheckPointHitUi(engine::Vec2 point) {
    engine::UiRect* rect = uiRect.Get();
    if (!rect || !uiCamera || !Contains(*rect, point)) return false;
    CheckPointHitSelectButton(point);
    return true;
}

bool SelectUiHitCheck::IsOnOtherButton(engine::Vec2 point) const {
    for (const engine::Ref<engine::Button>& ref : otherButtons) {
        const engine::Button* b = ref.Get();
        if (!b || !b->IsActiveAndEnabled() || !b->IsInteractable()) continue;
        const auto* rect = b->GetComponent<engine::UiRect>();
        if (rect && Contains(*rect, point)) return true;
    }
    return false;
}

void SelectUiHitCheck::CheckPointHitSelectButton(engine::Vec2 point) {
    _button = nullptr;
    PartsSelectUi* tray = partsSelectUi.Get();
    if (!tray || !uiCamera) return;
    for (auto& entry : tray->buttons) {
        PartsButton* b = entry.button.Get();
        if (!b) continue;
        engine::Button* ui = b->UiButton();
        // The tray makes the button of its current part unclickable, so that part can't be dragged
        // out a second time.
        if (!ui || !ui->IsInteractable()) continue;
        auto* rect = b->Owner().GetComponent<engine::UiRect>();
        if (rect && Contains(*rect, point)) {
            _button = b;
            break;
        }
    }
    if (_button) AddInputCallbacks();
}

void SelectUiHitCheck::AddInputCallbacks() {
    InputManager* input = InputManager::Instance();
    if (!input) return;
    // Without this the ids below would be overwritten while the old listeners stayed on, and one
    // move would be handled twice.
    RemoveInputCallbacks();  // one gesture at a time
    _movedListener =
        input->onTouchMoved.Add(*this, [this](engine::Vec3 p) { Input_OnTouchMoved(p); });
    _endedListener =
        input->onTouchEnded.Add(*this, [this](engine::Vec3 p) { Input_OnTouchEnded(p); });
}

void SelectUiHitCheck::RemoveInputCallbacks() {
    InputManager* input = InputManager::Instance();
    if (!input) return;
    input->onTouchMoved.Remove(_movedListener);
    input->onTouchEnded.Remove(_endedListener);
    _movedListener = {};
    _endedListener = {};
}

void SelectUiHitCheck::Input_OnTouchMoved(engine::Vec3 point) {
    if (_isDragSuccess)
        MoveButtonMesh(point);
    else
        KeepCheckPointHitUi({point.x, point.y});
}

// The move that crosses the edge only shows the clone; the next one starts to place it. Coming
// back over the tray does not undo the drag, so letting go there still presses the button.
void SelectUiHitCheck::KeepCheckPointHitUi(engine::Vec2 point) {
    engine::UiRect* rect = uiRect.Get();
    if (rect && uiCamera && !Contains(*rect, point)) EndCheckPointHitUi();
}

void SelectUiHitCheck::EndCheckPointHitUi() {
    _isDragSuccess = true;
    if (PartsButton* b = _button.Get()) b->ShowCloneMesh();
}

void SelectUiHitCheck::MoveButtonMesh(engine::Vec3 point) {
    PartsButton* b = _button.Get();
    engine::Camera* cam = uiCamera.Get();
    if (!b || !cam) return;
    b->SetCloneMeshPosition(cam->FromScreen(point));
}

void SelectUiHitCheck::Input_OnTouchEnded(engine::Vec3) {
    if (_isDragSuccess) {
        ProcessButtonClick();
        _isDragSuccess = false;
    }
    RemoveInputCallbacks();
}

void SelectUiHitCheck::ProcessButtonClick() {
    PartsButton* b = _button.Get();
    if (!b) return;
    // Raises the same event as a tap, so the tray's own handler decides what happens, and it
    // ignores the press while a part is in flight. The clone is put back and hidden either way.
    if (engine::Button* ui = b->Owner().GetComponent<engine::Button>()) ui->onClick.Raise();
    b->ResetCloneMeshPosition();
    b->HideCloneMesh();
    _button = nullptr;
}

// The same cleanup as a release, but without raising the click, so a cancelled drag selects no
// part.
void SelectUiHitCheck::CancelCheckPointHitUi() {
    if (PartsButton* b = _button.Get()) {
        b->ResetCloneMeshPosition();
        b->HideCloneMesh();
    }
    _button = nullptr;
    _isDragSuccess = false;
    RemoveInputCallbacks();
}

void SelectUiHitCheck::Reflect(engine::FieldVisitor& v) {
    v.Field("uiRect", uiRect);
    v.Field("uiCamera", uiCamera);
    v.Field("partsSelectUi", partsSelectUi);
    v.List("otherButtons", otherButtons);
}

}  // namespace game
