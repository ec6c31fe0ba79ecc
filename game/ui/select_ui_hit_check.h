#pragma once
// SelectUiHitCheck: tells the aiming input whether a touch began on the parts tray,
// and handles the one gesture that starts there: press a tray button, drag out of
// the tray (a see-through preview follows the finger), let go to press the button.

#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "game/core/singleton_component.h"
#include "game/ui/parts_button.h"
#include "game/ui/parts_select_ui.h"

namespace game {

class SelectUiHitCheck : public SingletonComponent<SelectUiHitCheck> {
    FACESLING_COMPONENT(SelectUiHitCheck)

  public:
    engine::Ref<engine::UiRect> uiRect;
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<PartsSelectUi> partsSelectUi;
    // Buttons outside the tray (the sound toggle): a touch that begins on one is theirs.
    std::vector<engine::Ref<engine::Button>> otherButtons;

    // True when `point` lies on the tray; starts following a drag from a clickable button.
    bool CheckPointHitUi(engine::Vec2 point);
    // True when `point` lies on one of `otherButtons` that is shown and can be pressed.
    bool IsOnOtherButton(engine::Vec2 point) const;
    void Input_OnTouchMoved(engine::Vec3 point);
    void Input_OnTouchEnded(engine::Vec3 point);

    bool IsDragSuccess() const { return _isDragSuccess; }
    PartsButton* PressedButton() const { return _button.Get(); }

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    // A cancelled touch never reports its end to the dispatcher's listeners: drop the
    // gesture here, or the next touch's release would press the button.
    void EveryFrame() override;

  private:
    bool Contains(const engine::UiRect& rect, engine::Vec2 point) const;
    void CheckPointHitSelectButton(engine::Vec2 point);
    void KeepCheckPointHitUi(engine::Vec2 point);
    void EndCheckPointHitUi();
    void MoveButtonMesh(engine::Vec3 point);
    void ProcessButtonClick();
    void CancelCheckPointHitUi();
    void AddInputCallbacks();
    void RemoveInputCallbacks();

    engine::Ref<PartsButton> _button;
    bool _isDragSuccess = false;
    engine::ListenerId _movedListener;
    engine::ListenerId _endedListener;
};

}  // namespace game
