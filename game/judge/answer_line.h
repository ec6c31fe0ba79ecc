#pragma once
// AnswerLine: the guide that marks where one part type belongs. It registers with
// the AnswerLinesController when created and starts hidden; its colour lives in the
// AnswerLineMat on the same object.

#include "engine/scene/component.h"
#include "game/data/face_parts_type.h"

namespace game {

class AnswerLine final : public engine::Component {
    FACESLING_COMPONENT(AnswerLine)

  public:
    FacePartsType partsType = FacePartsType::Nose;

    void Show();
    void Hide();

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void OnCreated() override;
    void BeforeFirstFrame() override;

  private:
    void AddToList();
};

}  // namespace game
