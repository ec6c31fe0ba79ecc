/*
 * Turns the outcome of a play into the words and empty star slots of the end screen. When enabled,
 * the view takes success from the EndUi on its own object and the stars from the score manager,
 * adds the duplicate check, and reduces all three to one EndCause. Headline and hint both derive
 * from that stored cause, so they cannot disagree.
 */
#include "game/flow/end_result_view.h"

#include "engine/scene/scene.h"
#include "game/core/optional_manager.h"
#include "game/core/transform_extension.h"
#include "game/data/consts.h"
#include "game/face/face_parts_controller.h"
#include "game/flow/end_ui.h"
#include "game/judge/score_manager.h"

namespace game {

namespace {

// Stops at the first type attached more than once; without a controller it reports no duplicate.
bool HasDuplicatePart() {
    const FacePartsController* controller = OptionalManager<FacePartsController>();
    if (!controller) return false;
    for (int i = 0; i < static_cast<int>(Consts::FACE_PARTS_TYPES); ++i)
        if (controller->AttachedCount(static_cast<FacePartsType>(i)) > 1) return true;
    return false;
}

}  // namespace

// Success outranks a duplicate, and a win never reads as a loss: (true, 0, false) gives OneStar,
// while (false, 3, true) gives DuplicatePart.
EndCause JudgeEndCause(bool success, int stars, bool hasDuplicate) {
    if (!success) return hasDuplicate ? EndCause::DuplicatePart : EndCause::NoStar;
    if (stars >= 3) return EndCause::ThreeStars;
    return stars == 2 ? EndCause::TwoStars : EndCause::OneStar;
}

std::string EndTitle(EndCause cause) {
    switch (cause) {
        case EndCause::ThreeStars:
            return "Perfect face!";
        case EndCause::TwoStars:
            return "Great face!";
        case EndCause::OneStar:
            return "Nice face!";
        case EndCause::DuplicatePart:
            return "Two of the same part!";
        case EndCause::NoStar:
            break;
    }
    return "Not quite: try again";
}

std::string EndHint(EndCause cause) {
    if (cause == EndCause::DuplicatePart) return "Each part goes on only once";
    if (cause == EndCause::NoStar) return "Aim each part at its place";
    return "";
}

// The game manager sets the result before it activates the screen, so it is known here.
void EndResultView::OnEnabled() {
    // Without an EndUi the level counts as lost, and without a score manager as zero stars.
    const EndUi* endUi = GetComponent<EndUi>();
    const ScoreManager* score = OptionalManager<ScoreManager>();
    const bool success = endUi ? endUi->IsSuccess() : false;
    const int stars = score ? score->stars : 0;
    _cause = JudgeEndCause(success, stars, HasDuplicatePart());
    if (engine::Text* t = success ? successText.Get() : failText.Get())
        t->SetText(EndTitle(_cause));
    if (engine::Text* hint = failHint.Get()) hint->SetText(EndHint(_cause));
    // One slot for each entry of the ratio table, whatever number was earned.
    ShowSlots(static_cast<int>(Consts::STARS_SCORE_RATIO.size()));
    if (engine::SceneObject* o = hideAtEnd.Get()) o->SetActive(false);
}

void EndResultView::Reflect(engine::FieldVisitor& v) {
    v.Field("successText", successText);
    v.Field("failText", failText);
    v.Field("failHint", failHint);
    v.Field("starSlot", starSlot);
    v.Field("hideAtEnd", hideAtEnd);
}

// Slots sit in a row of their own behind the stars, laid out alike, so star i grows
// over slot i and the missed ones stay empty.
void EndResultView::ShowSlots(int count) {
    engine::Image* first = starSlot.Get();
    engine::Scene* scene = GetScene();
    // Slots made by an earlier enabling are kept, so showing the screen again adds no second row.
    if (!first || !scene || !_slots.empty()) return;
    engine::SceneObject& templateObject = first->Owner();
    for (int i = 0; i < count; ++i) {
        // The template serves as slot 0, so a count of 3 makes only two copies.
        engine::SceneObject& slot = i == 0 ? templateObject : CopyBeside(*scene, templateObject);
        slot.SetActive(true);
        _slots.emplace_back(&slot);
    }
}

}  // namespace game
