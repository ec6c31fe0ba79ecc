/*
 * Keeps a transparent copy of the current tray button's model on show. After each frame it
 * compares the tray's current index with the one last handled, and on a change removes the old
 * copy before making the next.
 */
#include "game/ui/active_slot_ghost.h"

#include "engine/scene/scene.h"
#include "game/core/transform_extension.h"
#include "game/effects/material_util.h"
#include "game/ui/parts_button.h"

namespace game {

void ActiveSlotGhost::AfterEveryFrame() {
    PartsSelectUi* selectUi = tray ? tray.Get() : GetComponent<PartsSelectUi>();
    const int current = selectUi ? selectUi->CurrentIndex() : -1;
    // An unchanged index is enough only while the ghost exists or no slot is current. Otherwise
    // the copy is tried again next frame, for instance when the button had no mesh yet.
    if (current == _shownIndex && (_ghost || current < 0)) return;
    RemoveGhost();
    _shownIndex = current;
    if (current < 0 || !selectUi) return;
    if (PartsButton* button = selectUi->ButtonFor(current)) ShowGhostOf(*button);
}

void ActiveSlotGhost::Reflect(engine::FieldVisitor& v) {
    v.Field("tray", tray);
}

void ActiveSlotGhost::RemoveGhost() {
    engine::SceneObject* ghost = _ghost.Get();
    _ghost = nullptr;
    if (engine::Scene* scene = GetScene(); ghost && scene) scene->Destroy(*ghost);
}

void ActiveSlotGhost::ShowGhostOf(PartsButton& button) {
    engine::SceneObject* mesh = button.mesh.Get();
    engine::Scene* scene = GetScene();
    if (!mesh || !scene) return;
    engine::SceneObject& ghost = scene->Instantiate(*mesh, mesh->Parent());
    CopyLocallyFrom(ghost.GetTransform(), mesh->GetTransform());
    ghost.SetActive(true);  // the button keeps its own model hidden while current
    MaterialUtil::ChangeMaterialTransparent(ghost);
    _ghost = &ghost;
}

}  // namespace game
