#pragma once
// PartsSelectUi: the parts tray. One button per movable part; play start presses the
// first button, a press activates its part, and after each fixed part the first
// remaining button is pressed by itself 0.5 s later while the level goes on.

#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/core/click_subscription.h"
#include "game/data/face_parts_type.h"
#include "game/ui/parts_button.h"

namespace game {

class PartsSelectUi : public engine::Component {
    FACESLING_COMPONENT(PartsSelectUi)

  public:
    static constexpr float kAutoPushDelay = 0.5f;  // seconds

    struct Entry {
        int partsIndex;
        engine::Ref<PartsButton> button;  // empty once removed; the key stays
        ClickSubscription click;
    };

    engine::Ref<PartsButton> partsButton;  // the template; becomes the button of index 0
    std::vector<Entry> buttons;            // in the order added

    void AddButton(FacePartsType partsType, int partsIndex);
    void RemoveButton(int partsIndex);
    void ScheduleAutoPush();
    void Button_OnClicked(int partsIndex);
    void PushFirstButton();
    void Game_OnStarted();
    void Game_OnEnded(bool success);

    int CurrentIndex() const { return _currentIndex; }
    bool IsAutoPushScheduled() const { return _autoPushSchedule.IsValid(); }
    PartsButton* ButtonFor(int partsIndex);

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void BeforeFirstFrame() override;

  private:
    Entry* Find(int partsIndex);
    void ChangeButtonEnable(int partsIndex, bool enable);
    void UnscheduleAutoPush();

    int _currentIndex = -1;
    engine::RoutineHandle _autoPushSchedule;
};

}  // namespace game
