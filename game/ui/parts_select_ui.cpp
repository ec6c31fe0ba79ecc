/*
 * Holds one entry per part index and sends taps and automatic presses alike through the button's
 * click event into Button_OnClicked, which swaps the unclickable button and hands the part to
 * FacePartsController. Buttons are added unclickable and open up when the game starts. A removed
 * part keeps its entry with an empty button reference, so loops over the list have to skip empty
 * ones. The current index and the handle of the pending automatic press are shared by these steps.
 */
#include "game/ui/parts_select_ui.h"

#include <string>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "game/core/component_extension.h"
#include "game/core/transform_extension.h"
#include "game/face/face_parts_controller.h"
#include "game/flow/game_manager.h"

namespace game {

void PartsSelectUi::BeforeFirstFrame() {
    if (GameManager* gm = GameManager::Instance()) {
        gm->SubscribeOnGameStarted(*this, [this] { Game_OnStarted(); });
        gm->SubscribeOnGameEnded(*this, [this](bool success) { Game_OnEnded(success); });
    }
}

PartsSelectUi::Entry* PartsSelectUi::Find(int partsIndex) {
    for (Entry& e : buttons)
        if (e.partsIndex == partsIndex) return &e;
    return nullptr;
}

PartsButton* PartsSelectUi::ButtonFor(int partsIndex) {
    Entry* e = Find(partsIndex);
    return e ? e->button.Get() : nullptr;
}

// Index 0 takes the template itself and other indices take a copy under the same parent, so
// indices 0, 1 and 2 make two copies.
void PartsSelectUi::AddButton(FacePartsType partsType, int partsIndex) {
    PartsButton* tmpl = partsButton.Get();
    engine::Scene* scene = GetScene();
    if (!tmpl || !scene) return;
    // Removed entries match here too, so an index can't be added again after RemoveButton.
    if (Find(partsIndex)) {
        engine::Log::Info("Wrong index: " + std::to_string(partsIndex));
        return;
    }
    PartsButton* button = tmpl;
    if (partsIndex != 0) {
        engine::SceneObject& source = tmpl->Owner();
        engine::SceneObject& copy = scene->Instantiate(source, source.Parent());
        CopyLocallyFrom(copy.GetTransform(), source.GetTransform());
        button = copy.GetComponent<PartsButton>();
        if (!button) return;
    }
    button->SetPartsTypeAndIndex(partsType, partsIndex);
    Entry entry{partsIndex, button, {}};
    // The handler keeps its own reference to the button, not a pointer into `buttons`, whose
    // entries can move in memory when another is added.
    engine::Ref<PartsButton> ref(button);
    entry.click.Subscribe(button->UiButton(), *this, [this, ref] {
        if (PartsButton* b = ref.Get()) Button_OnClicked(b->partsIndex);
    });
    buttons.push_back(entry);
    button->SetEnable(false);
}

void PartsSelectUi::RemoveButton(int partsIndex) {
    Entry* e = Find(partsIndex);
    if (!e) {
        engine::Log::Info("Wrong index: " + std::to_string(partsIndex));
        return;
    }
    PartsButton* button = e->button.Get();
    if (!button) return;
    e->click.Unsubscribe();
    button->Owner().SetActive(false);
    e->button = nullptr;
    if (partsIndex == _currentIndex) _currentIndex = -1;
}

void PartsSelectUi::ScheduleAutoPush() {
    _autoPushSchedule = CallMethodWithDelay(
        *this, [this] { PushFirstButton(); }, kAutoPushDelay);
}

void PartsSelectUi::UnscheduleAutoPush() {
    if (!_autoPushSchedule.IsValid()) return;
    StopRoutine(_autoPushSchedule);
    _autoPushSchedule = {};
}

void PartsSelectUi::Button_OnClicked(int partsIndex) {
    // While a part flies, the tray stays as it is: that part must land first.
    FacePartsController* controller = FacePartsController::Instance();
    if (controller && controller->IsActivePartInFlight()) return;
    // Stops a waiting automatic press from replacing the player's choice. A tap ignored above
    // leaves it waiting.
    UnscheduleAutoPush();
    // The old button is opened before the new one is closed, so pressing the current one again (2,
    // then 2) still ends with it unclickable.
    ChangeButtonEnable(_currentIndex, true);
    ChangeButtonEnable(partsIndex, false);
    _currentIndex = partsIndex;
    if (controller) controller->ActivatePartsAtStartPosition(partsIndex);
}

void PartsSelectUi::ChangeButtonEnable(int partsIndex, bool enable) {
    if (PartsButton* b = ButtonFor(partsIndex)) b->SetEnable(enable);
}

void PartsSelectUi::PushFirstButton() {
    // Emptied first: the click raised below reaches UnscheduleAutoPush, which would otherwise stop
    // the routine that is calling this.
    _autoPushSchedule = {};
    for (Entry& e : buttons) {
        PartsButton* b = e.button.Get();
        if (!b) continue;
        // Raised like a tap; the interactable flag is not consulted.
        if (engine::Button* ui = b->UiButton()) ui->onClick.Raise();
        return;
    }
}

void PartsSelectUi::Game_OnStarted() {
    for (Entry& e : buttons)
        if (PartsButton* b = e.button.Get()) b->SetEnable(true);
    // Comes after the loop because the press makes its button unclickable, and the loop would undo
    // that.
    PushFirstButton();
}

void PartsSelectUi::Game_OnEnded(bool) {
    for (Entry& e : buttons)
        if (PartsButton* b = e.button.Get()) b->SetEnable(false);
}

void PartsSelectUi::Reflect(engine::FieldVisitor& v) {
    v.Field("partsButton", partsButton);
}

}  // namespace game
