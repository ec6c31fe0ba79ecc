#pragma once
// AnswerLinesController: the scene's registry of answer lines, one slot per part
// type. The parts controller and the flight cycle ask it to show, hide and recolour
// the active part's line; the lines themselves come from the scene.

#include <array>

#include "engine/scene/ref.h"
#include "game/core/singleton_component.h"
#include "game/data/face_parts_type.h"
#include "game/judge/answer_line.h"

namespace game {

class AnswerLinesController final : public SingletonComponent<AnswerLinesController> {
    FACESLING_COMPONENT(AnswerLinesController)

  public:
    // Indexed by the FacePartsType value; filled as lines register.
    std::array<engine::Ref<AnswerLine>, kFacePartsTypeCount> answersList;

    // Stores the line of a type; a second line or an out-of-range type is refused.
    void AddToList(FacePartsType partsType, AnswerLine& answerLine);
    // Shows the type's line, red when a part of that type is already on the face.
    void ShowAnswer(FacePartsType partsType, bool isIncorrect);
    void HideAnswer(FacePartsType partsType);
    void SetCorrectColorToAnswer(FacePartsType partsType);
    void ResetColorOfAnswer(FacePartsType partsType);

  protected:
    void Init() override;

  private:
    // The type's line, or null (an out-of-range type is logged).
    AnswerLine* GetAnswer(FacePartsType partsType);
};

}  // namespace game
