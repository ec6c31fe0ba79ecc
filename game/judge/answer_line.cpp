/*
 * Puts the line on the controller's list under its part type on creation, then hides its object
 * before the first frame; Show and Hide switch that whole object on and off.
 */
#include "game/judge/answer_line.h"

#include <array>

#include "engine/scene/scene_object.h"
#include "game/judge/answer_lines_controller.h"

namespace game {

void AnswerLine::OnCreated() {
    AddToList();
}

// Every line starts hidden; the controller shows the active part's line.
void AnswerLine::BeforeFirstFrame() {
    Owner().SetActive(false);
}

void AnswerLine::Show() {
    Owner().SetActive(true);
}

void AnswerLine::Hide() {
    Owner().SetActive(false);
}

void AnswerLine::Reflect(engine::FieldVisitor& v) {
    v.Enum("partsType", partsType, kFacePartsTypeNames);
}

void AnswerLine::AddToList() {
    // Without a controller the line stays unregistered but still hides itself.
    if (AnswerLinesController* controller = AnswerLinesController::Instance())
        controller->AddToList(partsType, *this);
}

}  // namespace game
