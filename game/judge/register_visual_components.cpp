/*
 * Adds eleven component types to the caller's registry, one templated Register call each.
 */
#include "game/judge/register_visual_components.h"

#include "engine/scene/component_registry.h"
#include "game/aim/shoot_aim.h"
#include "game/aim/shoot_arrow.h"
#include "game/aim/shoot_orbit.h"
#include "game/aim/slingshot_controller.h"
#include "game/effects/hsv_material_change.h"
#include "game/effects/tile_material_move.h"
#include "game/judge/answer_line.h"
#include "game/judge/answer_line_mat.h"
#include "game/judge/answer_lines_controller.h"
#include "game/judge/progressbar.h"
#include "game/judge/score_manager.h"

namespace game {

// RegisterAllComponents lists these same types itself and does not call this function, so a type
// added only here is absent from the full game registry. JudgeManager is not in this list; a scene
// file that names it needs the full registration.
void RegisterGameVisualComponents(engine::ComponentRegistry& registry) {
    registry.Register<ScoreManager>();
    registry.Register<Progressbar>();
    registry.Register<AnswerLinesController>();
    registry.Register<AnswerLine>();
    registry.Register<AnswerLineMat>();
    registry.Register<SlingshotController>();
    registry.Register<ShootOrbit>();
    registry.Register<ShootArrow>();
    registry.Register<ShootAim>();
    registry.Register<HSVMaterialChange>();
    registry.Register<TileMaterialMove>();
}

}  // namespace game
