#pragma once
// EndResultView: what the end screen says about the level just played. It words the
// result by the stars earned or by what lost the level, fills the star row with empty
// slots for the stars that were missed, and puts away what the ending no longer needs
// (the empty tray), so the finished face is seen. Which text and button show, and the
// growing stars, stay the EndUi's.

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

// Why a level ended as it did, as the end screen words it.
enum class EndCause { ThreeStars, TwoStars, OneStar, DuplicatePart, NoStar };

EndCause JudgeEndCause(bool success, int stars, bool hasDuplicate);
// The headline and the line under it.
std::string EndTitle(EndCause cause);
std::string EndHint(EndCause cause);

class EndResultView final : public engine::Component {
    FACESLING_COMPONENT(EndResultView)

  public:
    engine::Ref<engine::Text> successText;
    engine::Ref<engine::Text> failText;
    engine::Ref<engine::Text> failHint;          // the line under the failure headline
    engine::Ref<engine::Image> starSlot;         // template of an empty slot, one per star
    engine::Ref<engine::SceneObject> hideAtEnd;  // the tray, empty by now

    EndCause Cause() const { return _cause; }
    int SlotCount() const { return static_cast<int>(_slots.size()); }

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void OnEnabled() override;

  private:
    void ShowSlots(int count);

    EndCause _cause = EndCause::NoStar;
    std::vector<engine::Ref<engine::SceneObject>> _slots;
};

}  // namespace game
