/*
 * Checks that RowLayout places child rects side by side inside a padded row, by alignment, and
 * when it does so again. The fixture builds one row with three children; a test then calls
 * LayoutNow for an immediate layout or steps the scene to let the layout run by itself, and
 * compares the children's bottom-left corners in world pixels.
 */
#include "engine/ui/row_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

// A 1000 x 200 row at the bottom-left of the reference screen, padding 10 all round,
// spacing 20, holding children 100, 200 and 50 wide (heights 50, 80, 20).
class LayoutTest : public ::testing::Test {
  protected:
    LayoutTest() {
        row = &ui.AddRect("Row", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 200});
        group = &row->Owner().AddComponent<RowLayout>();
        group->spacing = 20;
        group->paddingLeft = group->paddingRight = group->paddingTop = group->paddingBottom = 10;
        const Vec2 sizes[] = {{100, 50}, {200, 80}, {50, 20}};
        // The children share the same centre anchors and a zero offset, so they start stacked in
        // the middle and any spread comes from the layout.
        for (Vec2 s : sizes)
            children.push_back(&ui.AddRect("Cell", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                           s, &row->Owner()));
    }
    // Inactive children are left out and the rest keep the order of the children vector, so
    // expected lists must follow that order.
    std::vector<Vec2> Corners() const {
        std::vector<Vec2> out;
        for (UiRect* c : children)
            if (c->Owner().ActiveSelf()) out.push_back(c->GetWorldRect().Min());
        return out;
    }

    test::UiTestScene ui;
    UiRect* row = nullptr;
    RowLayout* group = nullptr;
    std::vector<UiRect*> children;
};

struct AlignmentCase {
    Alignment alignment;
    std::vector<Vec2> expectedCorners;  // bottom-left of each child, world pixels
};

TEST_F(LayoutTest, PlacesChildrenSideBySideByAlignment) {
    // The row is 390 wide inside a 980 x 180 area.
    const AlignmentCase cases[] = {
        {Alignment::UpperLeft, {{10, 140}, {130, 110}, {350, 170}}},
        {Alignment::MiddleCenter, {{305, 75}, {425, 60}, {645, 90}}},
        {Alignment::LowerRight, {{600, 10}, {720, 10}, {940, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kAlignmentNames[static_cast<int>(c.alignment)]);
        group->childAlignment = c.alignment;
        group->LayoutNow();
        EXPECT_EQ(Corners(), c.expectedCorners);
        for (size_t i = 0; i < children.size(); ++i)  // sizes are kept
            EXPECT_EQ(children[i]->Size(), (std::vector<Vec2>{{100, 50}, {200, 80}, {50, 20}})[i]);
    }
}

TEST_F(LayoutTest, SkipsInactiveChildrenAndReLaysOutWhenChildrenChange) {
    group->LayoutNow();
    // Nobody calls SetDirty here: the change of active state alone must close the gap, moving the
    // third child to 10 + 100 + 20 = 130.
    children[1]->Owner().SetActive(false);
    ui.scene.Step(1.0f / 60.0f);
    EXPECT_EQ(Corners(), (std::vector<Vec2>{{10, 140}, {130, 170}}));

    // A copy added at run time (as star copies are) joins the row in the next AfterEveryFrame.
    SceneObject& extra = ui.scene.Instantiate(children[0]->Owner(), &row->Owner());
    children.push_back(extra.GetComponent<UiRect>());
    ui.scene.Step(1.0f / 60.0f);
    EXPECT_EQ(Corners(), (std::vector<Vec2>{{10, 140}, {130, 170}, {200, 140}}));
}

TEST_F(LayoutTest, RunsAgainWhenMarkedDirty) {
    group->LayoutNow();
    // Resizing a child does not mark the row dirty, so its neighbour stays put until SetDirty.
    children[0]->SetSizeBeyondAnchors({300, 50});
    ui.scene.Step(1.0f / 60.0f);
    EXPECT_EQ(children[1]->GetWorldRect().Min().x, 130.0f);  // not dirty yet: unchanged
    group->SetDirty();
    ui.scene.Step(1.0f / 60.0f);
    EXPECT_FALSE(group->IsDirty());
    // The first child is now 300 wide: 10 + 300 + 20 = 330.
    EXPECT_EQ(children[1]->GetWorldRect().Min().x, 330.0f);
}

TEST_F(LayoutTest, ScalesWithTheCanvas) {
    ui.scene.Touches().SetScreen({540, 960});
    ui.scene.Step(1.0f / 60.0f);
    // The second child's corner at full scale is (130, 110), as in the UpperLeft case; scale 0.5
    // halves both corner and size.
    EXPECT_EQ(children[1]->GetWorldRect().Min(), Vec2(65, 55));
    EXPECT_EQ(children[1]->GetWorldRect().Size(), Vec2(100, 40));
}

}  // namespace
}  // namespace engine
