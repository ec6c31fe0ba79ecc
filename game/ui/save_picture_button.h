#pragma once
// SavePictureButton: the end screen's "Save picture" button. A tap asks the platform's
// picture service to keep the frame (named by the level and the local time), and the
// line under the button says where it went or what failed. Where pictures go (a
// folder, a share sheet, a download) is the platform's. The kept frame is a keepsake of
// the face and its result card: the button and its line are not drawn in it, and come
// back once the picture is kept.

#include <ctime>
#include <string>
#include <vector>

#include "engine/platform/frame_pictures.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/click_subscription.h"

namespace game {

class SavePictureButton final : public engine::Component {
    FACESLING_COMPONENT(SavePictureButton)

  public:
    engine::Ref<engine::Button> button;  // the button on the same object when empty
    engine::Ref<engine::Text> status;    // where the picture went; may be missing

    // "facesling-level-3-2026-12-24-201503.png" for level 3 at that local time.
    static std::string PictureName(int shownLevel, const std::tm& localTime);
    // The line shown once a picture is kept or has failed.
    static std::string StatusText(const engine::PictureOutcome& outcome);

    // Asks for the picture; false (and the status says why) when none can be taken. A
    // tap while one is on its way takes no second one: that picture's line answers it.
    bool Save();
    void Button_OnClicked() { Save(); }
    bool IsWaiting() const { return _isWaiting; }
    const std::string& StatusShown() const { return _statusShown; }

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void EveryFrame() override;

  private:
    engine::Button* TargetButton();
    void ShowStatus(std::string text);
    int ShownLevel() const;
    void HideFromPicture();
    void ShowAgain();

    ClickSubscription _click;
    bool _isWaiting = false;
    std::string _statusShown;
    std::vector<engine::Ref<engine::Component>> _hidden;  // drawn parts this button hid
};

}  // namespace game
