// The tray slot of the part in hand shows that part dimmed: a see-through copy on the
// current button, moved along as the current button changes, gone when none is.
#include "game/ui/active_slot_ghost.h"

#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "game/ui/parts_button.h"
#include "tests/game/face/level_play_fixture.h"

namespace {

class ActiveSlotGhostTest : public game_test::LevelFixture {
  protected:
    void AddGhost() { ghost_ = &tray_->Owner().AddComponent<game::ActiveSlotGhost>(); }

    // The ghost stands on the button of this part index, beside its hidden model.
    void ExpectGhostOn(int partsIndex) {
        engine::SceneObject* ghost = ghost_->Ghost();
        ASSERT_NE(ghost, nullptr);
        game::PartsButton* button = tray_->ButtonFor(partsIndex);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(ghost->Parent(), button->mesh->Parent());
        EXPECT_TRUE(ghost->ActiveInHierarchy());
        EXPECT_FALSE(button->mesh->ActiveSelf()) << "the button's own model stays hidden";
        std::vector<engine::Renderer*> renderers;
        ghost->GetComponentsInChildren<engine::Renderer>(renderers);
        for (engine::Renderer* r : renderers)
            for (const auto& m : r->GetMaterials()) EXPECT_LT(m->MainColor().a, 1.0f);
    }

    game::ActiveSlotGhost* ghost_ = nullptr;
};

TEST_F(ActiveSlotGhostTest, TheCurrentSlotShowsItsPartDimmedAndTheGhostFollowsThePress) {
    BuildLevel(0);
    AddGhost();
    ASSERT_TRUE(WaitForActivePart());
    ASSERT_EQ(tray_->CurrentIndex(), 0);
    ExpectGhostOn(0);
    engine::Ref<engine::SceneObject> first(ghost_->Ghost());

    tray_->Button_OnClicked(2);
    Frames(1);
    ExpectGhostOn(2);
    EXPECT_FALSE(first) << "the old slot's ghost is gone";

    ShootActivePerfectly();  // part 2 sticks: no slot is current until the next press
    Frames(1);
    EXPECT_EQ(ghost_->Ghost(), nullptr);
    ASSERT_TRUE(WaitForActivePart());
    ExpectGhostOn(tray_->CurrentIndex());
}

}  // namespace
