/*
 * Lines are entered once through AddToList, and later requests reach them through GetAnswer, which
 * maps a part type to its slot. Recolouring is passed on to the AnswerLineMat on the line's
 * object. A request for an empty slot, or for a line without that component, skips the missing
 * step quietly.
 */
#include "game/judge/answer_lines_controller.h"

#include "engine/log/log.h"
#include "game/judge/answer_line.h"
#include "game/judge/answer_line_mat.h"

namespace game {

namespace {

void LogWrongType(FacePartsType partsType) {
    engine::Log::Info("Wrong type: " + FacePartsTypeName(partsType));
}

AnswerLineMat* MatOf(AnswerLine& line) {
    return line.GetComponent<AnswerLineMat>();
}

}  // namespace

void AnswerLinesController::Init() {
    SingletonComponent::Init();
}

void AnswerLinesController::AddToList(FacePartsType partsType, AnswerLine& answerLine) {
    int index = static_cast<int>(partsType);
    // The range check has to stand first: || stops there, so a bad type never indexes the array. A
    // filled slot keeps its first line and logs the same message.
    if (!IsValidFacePartsType(index) || answersList[static_cast<size_t>(index)]) {
        LogWrongType(partsType);
        return;
    }
    answersList[static_cast<size_t>(index)] = &answerLine;
}

void AnswerLinesController::ShowAnswer(FacePartsType partsType, bool isIncorrect) {
    AnswerLine* line = GetAnswer(partsType);
    if (!line) return;
    line->Show();
    // A line shown as not incorrect keeps its present colour; HideAnswer whitens it, so no red
    // carries over to the next showing.
    if (!isIncorrect) return;
    if (AnswerLineMat* mat = MatOf(*line)) mat->ChangeIncorrectColor();
}

void AnswerLinesController::HideAnswer(FacePartsType partsType) {
    AnswerLine* line = GetAnswer(partsType);
    if (!line) return;
    line->Hide();
    if (AnswerLineMat* mat = MatOf(*line)) mat->ChangeClearColor();
}

void AnswerLinesController::SetCorrectColorToAnswer(FacePartsType partsType) {
    AnswerLine* line = GetAnswer(partsType);
    if (!line) return;
    if (AnswerLineMat* mat = MatOf(*line)) mat->ChangeCorrectColor();
}

void AnswerLinesController::ResetColorOfAnswer(FacePartsType partsType) {
    AnswerLine* line = GetAnswer(partsType);
    if (!line) return;
    if (AnswerLineMat* mat = MatOf(*line)) mat->ChangeClearColor();
}

AnswerLine* AnswerLinesController::GetAnswer(FacePartsType partsType) {
    int index = static_cast<int>(partsType);
    if (!IsValidFacePartsType(index)) {
        LogWrongType(partsType);
        return nullptr;
    }
    return answersList[static_cast<size_t>(index)].Get();
}

}  // namespace game
