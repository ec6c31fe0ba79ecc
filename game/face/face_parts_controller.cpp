/*
 * Takes a level from loading its face to reporting its result. Loading creates the parts, which
 * register themselves and get an index that the tray buttons share. Picking an index puts the old
 * part back and activates the new one; when that part lands it calls
 * RemoveCurrentPartsFromMovableList, which counts it and checks for the end. _activeIndex links
 * these steps and is -1 while no part is up.
 */
#include "game/face/face_parts_controller.h"

#include <string>

#include "engine/io/resources.h"
#include "engine/log/log.h"
#include "game/aim/slingshot_controller.h"
#include "game/core/optional_manager.h"
#include "game/data/character_util.h"
#include "game/data/correct_angles.h"
#include "game/face/face.h"
#include "game/face/face_parts.h"
#include "game/flow/game_manager.h"
#include "game/judge/answer_lines_controller.h"
#include "game/judge/judge_manager.h"
#include "game/judge/score_manager.h"
#include "game/ui/parts_select_ui.h"

namespace game {

void FacePartsController::Init() {
    // Parts created during LoadFace look this controller up through Instance() to register, so the
    // base class has to be set up first.
    SingletonComponent<FacePartsController>::Init();
    LoadFace();
}

void FacePartsController::BeforeFirstFrame() {
    if (GameManager* gm = GameManager::Instance())
        gm->SubscribeOnGameStarted(*this, [this] { Game_OnStarted(); });
}

void FacePartsController::LoadFace() {
    GameManager* gm = GameManager::Instance();
    engine::Scene* scene = GetScene();
    if (!gm || !scene) return;
    std::string path = CharacterUtil::GetFaceTemplatePath(gm->gameParams.character);
    auto* resources = scene->GetService<engine::Resources>();
    std::shared_ptr<engine::SceneObject> faceTemplate =
        resources ? resources->LoadPrefab(path) : nullptr;
    if (!faceTemplate) {
        engine::Log::Error("Face template could not be loaded: " + path);
        return;
    }
    engine::SceneObject& instance = scene->Instantiate(*faceTemplate, &Owner());
    face = instance.GetComponent<Face>();
    if (!face) {
        engine::Log::Error("Face template has no Face component: " + path);
        return;
    }
    // The judge's angles come from the default parts, which Face collected when it was created.
    // The extra copies share their source's correct position and need no entry of their own.
    StoreCorrectPositionsForJudge();
    AddExtraPartsToFace(gm->gameParams.extraParts);
}

void FacePartsController::StoreCorrectPositionsForJudge() {
    Face* f = face.Get();
    JudgeManager* judge = JudgeManager::Instance();
    if (!f || !judge) return;
    engine::Vec3 centre = f->GetTransform().Position();
    for (const auto& entry : f->defaultPartsArr) {
        FaceParts* part = entry.Get();
        if (!part) continue;
        judge->SetCorrectAnglesToPositionCondition(part->partsType,
                                                   CorrectAnglesOf(part->correctPosition - centre));
    }
}

// Each entry is the number of copies for the type at that position: {0, 2} adds two parts of type
// 1. Types past the end of a short list get none.
void FacePartsController::AddExtraPartsToFace(const std::vector<int>& extraParts) {
    Face* f = face.Get();
    if (!f) return;
    for (int type = 0; type < Consts::FACE_PARTS_TYPES; ++type) {
        if (static_cast<size_t>(type) >= extraParts.size()) break;
        for (int i = 0; i < extraParts[static_cast<size_t>(type)]; ++i)
            f->CopyParts(static_cast<FacePartsType>(type));
    }
}

int FacePartsController::AddToList(FacePartsType partsType, FaceParts& parts) {
    // The index is the size before the append, so the first part gets 0. Entries are not erased
    // when a part lands, which keeps the indices held by parts and buttons valid.
    int index = static_cast<int>(partsList.size());
    partsList.emplace_back(&parts);
    if (PartsSelectUi* tray = selectUi.Get()) tray->AddButton(partsType, index);
    return index;
}

FaceParts* FacePartsController::GetParts(int partsIndex) {
    if (partsIndex < 0 || static_cast<size_t>(partsIndex) >= partsList.size()) {
        engine::Log::Info("Wrong index: " + std::to_string(partsIndex));
        return nullptr;
    }
    return partsList[static_cast<size_t>(partsIndex)].Get();
}

bool FacePartsController::IsActivePartInFlight() {
    // Checked here and not through GetParts, which would log a wrong index whenever no part is up.
    if (_activeIndex < 0 || static_cast<size_t>(_activeIndex) >= partsList.size()) return false;
    FaceParts* part = partsList[static_cast<size_t>(_activeIndex)].Get();
    return part && part->status == PartsStatus::Shoot;
}

void FacePartsController::ActivatePartsAtStartPosition(int partsIndex) {
    if (partsIndex == _activeIndex) return;
    // A part in flight cannot be put back: it lands, is judged once, and only then
    // may the next part come up.
    if (IsActivePartInFlight()) return;
    if (_activeIndex >= 0) InactivateCurrentParts();
    _activeIndex = partsIndex;
    FaceParts* part = GetParts(partsIndex);
    if (!part) return;
    // Placed before Activate, because the clone is created at the part's current position.
    part->GetTransform().SetPosition(_startPosition);
    // One landed part of this type is enough: a second nose is incorrect wherever it is aimed.
    bool isIncorrect = _attachedPartsCounts[static_cast<size_t>(part->partsType)] > 0;
    Face* f = face.Get();
    if (f && f->faceBase) part->Activate(f->faceBase->surfaceCollider.Get(), isIncorrect);
    if (auto* lines = OptionalManager<AnswerLinesController>())
        lines->ShowAnswer(part->partsType, isIncorrect);
    if (SlingshotController* sling = SlingshotController::Instance()) {
        if (isIncorrect)
            sling->SetIncorrectColor();
        else
            sling->ResetColor();
    }
    OnPartsChanged.Raise();
}

void FacePartsController::InactivateCurrentParts() {
    FaceParts* part = GetParts(_activeIndex);
    if (!part) return;
    part->Inactivate();
    if (auto* lines = OptionalManager<AnswerLinesController>()) lines->HideAnswer(part->partsType);
}

void FacePartsController::RemoveCurrentPartsFromMovableList(FacePartsType partsType,
                                                            int partsIndex) {
    // A landing counts for the active part alone; any other index leaves the counts and the tray
    // as they are.
    if (partsIndex != _activeIndex) return;
    PartsSelectUi* tray = selectUi.Get();
    if (tray) tray->RemoveButton(_activeIndex);
    bool ended = CheckGameProgress(partsType);
    // Cleared after the tray has used it and before the next push is scheduled, so the next pick
    // does not try to put the landed part back.
    _activeIndex = -1;
    if (tray && !ended) tray->ScheduleAutoPush();
    if (auto* lines = OptionalManager<AnswerLinesController>()) lines->HideAnswer(partsType);
    OnPartsChanged.Raise();
}

// The level ends once every type has at least one part. With counts of 1, 1 and 0 it goes on; with
// 2, 1 and 1 it ends, but as a failure because of the duplicate. The score is disabled inside the
// loop, before JudgeStars is asked, and a face without duplicates still needs one star to succeed.
bool FacePartsController::CheckGameProgress(FacePartsType partsType) {
    ++_attachedPartsCounts[static_cast<size_t>(partsType)];
    bool success = true;
    ScoreManager* score = ScoreManager::Instance();
    for (int count : _attachedPartsCounts) {
        if (count == 0) return false;
        if (count > 1) {
            success = false;
            if (score) score->SetDisable();
        }
    }
    int stars = score ? score->JudgeStars() : 0;
    success = success && stars > 0;
    if (GameManager* gm = GameManager::Instance()) gm->EndGame(success);
    if (engine::Scene* scene = GetScene()) {
        // The game manager hears the result at once, this class's own listeners half a second
        // later. The result is captured by value because the call runs after this method has
        // returned.
        scene->Tweens().Sequence(Owner()).Wait(kGameEndReportDelay).Call([this, success] {
            ReportGameEnd(success);
        });
    }
    return true;
}

void FacePartsController::ReportGameEnd(bool success) {
    if (!success) {
        if (Face* f = face.Get()) f->ChangeColor();
    }
    OnGameEnded.Raise(success);
}

void FacePartsController::Game_OnStarted() {
    // Without a face no part can register and the level could never end: end it as a
    // failure so the player gets the end screen and can try again.
    if (face) return;
    engine::Log::Error("No face is loaded: the level ends as failed.");
    if (GameManager* gm = GameManager::Instance()) gm->EndGame(false);
    // Reported without the delay; with no face there is nothing to recolour, so just the listeners
    // are told.
    ReportGameEnd(false);
}

void FacePartsController::Reflect(engine::FieldVisitor& v) {
    v.Field("selectUi", selectUi);
}

}  // namespace game
