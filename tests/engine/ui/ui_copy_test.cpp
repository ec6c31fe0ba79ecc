// UI widgets built as templates (as prefab files give them) and instantiated: every
// serialised field comes across and references inside the copy point at the copy.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/row_layout.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

TEST(UiCopy, InstantiatedWidgetsKeepTheirFieldsAndPointIntoTheCopy) {
    // The template is built outside any scene, with its child attached by AddDetachedChild, and
    // takes part in the scene only through the copy that Instantiate makes.
    SceneObject bar("Bar");
    auto& barRect = bar.AddComponent<UiRect>();
    barRect.SetPlacement({0, 0}, {1, 0}, {0, 50}, {-100, 40});
    auto& slider = bar.AddComponent<Slider>();
    SceneObject& fillObject = bar.AddDetachedChild("Fill");
    auto& fillRect = fillObject.AddComponent<UiRect>();
    fillRect.SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& fillImage = fillObject.AddComponent<Image>();
    fillImage.shape = ImageShape::RoundedRectangle;
    fillImage.cornerRadius = 12;
    fillImage.color = Color::Green();
    slider.fillRect = &fillRect;
    slider.SetValueWithoutNotify(0.25f);
    auto& button = bar.AddComponent<Button>();
    // The button sits on the bar but its graphic is on the child, so copying has to redirect a
    // reference that crosses from one object to another.
    button.targetGraphic = &fillImage;
    button.SetInteractable(false);
    auto& label = bar.AddComponent<Text>();
    label.SetText("Score");
    label.alignment = Alignment::LowerRight;
    bar.AddComponent<RowLayout>().spacing = 7;

    test::UiTestScene ui;
    // Parenting the copy to the canvas gives its anchors a rect to stretch against. No step is run
    // afterwards, so the checks below see the copy as Instantiate left it.
    SceneObject& copy = ui.scene.Instantiate(bar, &ui.canvas->Owner());
    auto* copySlider = copy.GetComponent<Slider>();
    auto* copyFill = copy.FindChild("Fill");
    // These two stop the test early, since both pointers are dereferenced below.
    ASSERT_NE(copySlider, nullptr);
    ASSERT_NE(copyFill, nullptr);
    // Each reference must lead to the component on the copied child. Had it been copied as it
    // stood, it would still point at the template's Fill and the copy would drive the wrong rect.
    EXPECT_EQ(copySlider->fillRect.Get(), copyFill->GetComponent<UiRect>());
    EXPECT_EQ(copySlider->Value(), 0.25f);
    EXPECT_EQ(copy.GetComponent<Button>()->targetGraphic.Get(), copyFill->GetComponent<Image>());
    EXPECT_FALSE(copy.GetComponent<Button>()->IsInteractable());
    EXPECT_EQ(copy.GetComponent<Text>()->GetText(), "Score");
    EXPECT_EQ(copy.GetComponent<Text>()->alignment, Alignment::LowerRight);
    EXPECT_EQ(copy.GetComponent<RowLayout>()->spacing, 7.0f);
    const Image& image = *copyFill->GetComponent<Image>();
    EXPECT_EQ(image.shape, ImageShape::RoundedRectangle);
    EXPECT_EQ(image.cornerRadius, 12.0f);
    EXPECT_EQ(image.color, Color::Green());

    // Placed on the canvas when woken: a 980-wide bar centred 50 above the bottom,
    // filled to 25 %.
    auto* copyRect = copy.GetComponent<UiRect>();
    // The width is the canvas's 1080 less 100, so the left edge is at (1080 - 980) / 2 = 50 and
    // the bottom at 50 - 40 / 2 = 30. A quarter of 980 gives the fill's 245.
    EXPECT_EQ(copyRect->GetWorldRect().Min(), Vec2(50, 30));
    EXPECT_EQ(copyRect->GetWorldRect().Size(), Vec2(980, 40));
    EXPECT_EQ(copyFill->GetComponent<UiRect>()->GetWorldRect().Size(), Vec2(245, 40));
}

}  // namespace
}  // namespace engine
