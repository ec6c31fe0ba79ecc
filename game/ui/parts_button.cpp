#include "game/ui/parts_button.h"

#include "engine/io/resources.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_rect.h"
#include "game/core/transform_extension.h"
#include "game/data/character_util.h"
#include "game/effects/material_util.h"
#include "game/flow/game_manager.h"
#include "game/ui/model_fit.h"

namespace game {

namespace {

void SetLayerRecursively(engine::SceneObject& o, int layer) {
    o.SetLayer(layer);
    for (size_t i = 0; i < o.ChildCount(); ++i) SetLayerRecursively(o.Child(i), layer);
}

// An eye model turns its eyeball against the part's own turn on the head, so that on
// the face it looks out of the screen. On a button the model itself faces the player,
// so the eyeball is turned back to look the way the model does: both eyes look ahead.
void LookAhead(engine::SceneObject& model) {
    if (engine::SceneObject* ball = model.FindChild("Eye/Eyeball"))
        ball->GetTransform().SetLocalRotation(engine::Quat::Identity());
}

}  // namespace

void PartsButton::SetPartsTypeAndIndex(FacePartsType type, int index) {
    partsType = type;
    partsIndex = index;
    // Comes last, since the model's path is chosen by the partsType set above.
    ReplacePartsMesh();
}

engine::Button* PartsButton::UiButton() {
    // Looked up on first use and kept; a failed lookup is tried again on the next call.
    if (!_button) _button = Owner().GetComponent<engine::Button>();
    return _button.Get();
}

void PartsButton::SetEnable(bool enable) {
    if (engine::Button* b = UiButton()) b->SetInteractable(enable);
    if (engine::SceneObject* m = mesh.Get()) m->SetActive(enable);
}

void PartsButton::ReplacePartsMesh() {
    engine::SceneObject* old = mesh.Get();
    engine::Scene* scene = GetScene();
    GameManager* gm = GameManager::Instance();
    if (!old || !scene || !gm) return;
    auto* resources = scene->GetService<engine::Resources>();
    if (!resources) return;
    std::string path = CharacterUtil::GetFacePartsModelPath(partsType, gm->gameParams.character);
    std::shared_ptr<engine::SceneObject> model = resources->LoadPrefab(path);
    if (!model) return;  // keep the placeholder
    engine::SceneObject& copy = scene->Instantiate(*model, old->Parent());
    CopyLocallyFrom(copy.GetTransform(), old->GetTransform());
    LookAhead(copy);  // before the fit, which measures the model as it will show
    // Without a rectangle of its own the button shows the model at the placeholder's size.
    if (auto* rect = GetComponent<engine::UiRect>())
        ModelFit::FitIntoRect(copy, rect->GetRect(), meshFill);
    // The UI camera draws by layer, so the whole model goes on the tray's layer: part
    // models nest deeper than one level (an eye holds its eyeball, iris and pupil).
    SetLayerRecursively(copy, old->Layer());
    old->SetActive(false);
    scene->Destroy(*old);
    mesh = &copy;
}

void PartsButton::ShowCloneMesh() {
    engine::SceneObject* m = mesh.Get();
    engine::Scene* scene = GetScene();
    if (!m || !scene) return;
    // A later drag reuses the first copy. It appears where it was left, which is why callers reset
    // its position when a drag ends.
    if (engine::SceneObject* clone = _cloneMesh.Get()) {
        clone->SetActive(true);
        return;
    }
    engine::SceneObject& clone = scene->Instantiate(*m, m->Parent());
    CopyLocallyFrom(clone.GetTransform(), m->GetTransform());
    MaterialUtil::ChangeMaterialTransparent(clone);
    _cloneMesh = &clone;
}

void PartsButton::HideCloneMesh() {
    if (engine::SceneObject* clone = _cloneMesh.Get()) clone->SetActive(false);
}

void PartsButton::SetCloneMeshPosition(engine::Vec3 pos) {
    engine::SceneObject* clone = _cloneMesh.Get();
    if (!clone) return;
    SetPositionX(clone->GetTransform(), pos.x);
    SetPositionY(clone->GetTransform(), pos.y);
}

void PartsButton::ResetCloneMeshPosition() {
    engine::SceneObject* clone = _cloneMesh.Get();
    engine::SceneObject* m = mesh.Get();
    // Takes all three coordinates from the model, unlike SetCloneMeshPosition, so the next drag
    // starts exactly on it.
    if (clone && m) clone->GetTransform().SetPosition(m->GetTransform().Position());
}

void PartsButton::Reflect(engine::FieldVisitor& v) {
    v.Enum("partsType", partsType, kFacePartsTypeNames);
    v.Field("mesh", mesh);
    v.Field("meshFill", meshFill);
}

}  // namespace game
