#pragma once
// ActiveSlotGhost: the tray slot of the part in hand shows that part dimmed, so the
// player sees which slot is in use instead of a blank tile. The button itself hides
// its model as it always does; the ghost is a see-through copy beside it, made when a
// button becomes current and removed when it no longer is.

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/ui/parts_select_ui.h"

namespace game {

class ActiveSlotGhost final : public engine::Component {
    FACESLING_COMPONENT(ActiveSlotGhost)

  public:
    engine::Ref<PartsSelectUi> tray;  // the same object's tray when left empty

    // The copy on show now, or null; for tests.
    engine::SceneObject* Ghost() const { return _ghost.Get(); }

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void AfterEveryFrame() override;

  private:
    void RemoveGhost();
    void ShowGhostOf(PartsButton& button);

    int _shownIndex = -1;
    engine::Ref<engine::SceneObject> _ghost;
};

}  // namespace game
