/*
 * Copies the renderer's material on creation and puts the copy on the renderer; the colour methods
 * then all go through ChangeColor to that copy.
 */
#include "game/judge/answer_line_mat.h"

#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "game/data/consts.h"
#include "game/effects/tile_material_move.h"

namespace game {

void AnswerLineMat::OnCreated() {
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer) {
        engine::Log::Warning("AnswerLineMat: no renderer on '" + Owner().Name() + "'");
        return;
    }
    std::shared_ptr<engine::Material> current = renderer->SharedMaterial();
    // With no material to copy, a new one on the renderer's default shader takes its place, so the
    // line can still be coloured.
    _mat = current ? std::make_shared<engine::Material>(*current)
                   : std::make_shared<engine::Material>(renderer->DefaultShader());
    renderer->SetMaterial(_mat);
}

void AnswerLineMat::BeforeFirstFrame() {
    // A mover already on the object is kept and no second one is added.
    if (!GetComponent<TileMaterialMove>()) Owner().AddComponent<TileMaterialMove>();
}

void AnswerLineMat::OnDestroyed() {
    _mat.reset();
}

void AnswerLineMat::ChangeCorrectColor() {
    ChangeColor(Consts::ANSWER_LINE_COLOR_CORRECT);
}

void AnswerLineMat::ChangeIncorrectColor() {
    ChangeColor(Consts::ANSWER_LINE_COLOR_INCORRECT);
}

void AnswerLineMat::ChangeClearColor() {
    ChangeColor(engine::Color::White());
}

void AnswerLineMat::ChangeColor(engine::Color color) {
    // Null without a renderer and after OnDestroyed; a colour change then does nothing.
    if (_mat) _mat->SetMainColor(color);
}

}  // namespace game
