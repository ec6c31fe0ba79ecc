/*
 * Drives buttons with simulated touches and checks which of them click, how they are tinted and
 * what UiInput remembers between press and release. A touch goes from the test scene to UiInput,
 * which finds the button under it, and a valid release there fires onClick; the listeners append
 * names to clicks, so both count and order can be compared. The last tests destroy objects in the
 * middle of a press or a click.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ui_input.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace engine {
namespace {

// Records clicks by name; stands in for a game component that listens to a button.
class ClickListener final : public Component {
    FACESLING_COMPONENT(ClickListener)

  public:
    // Passing *this to Add ties the callback to this component, which is how a destroyed listener
    // drops out of the event. The log is held by reference and must outlive any click.
    void Listen(Button& button, std::vector<std::string>& log) {
        button.onClick.Add(*this, [this, &log] { log.push_back(Owner().Name()); });
    }
};

// A half-size screen (canvas scale 0.5) with a 200 x 100 button in the middle: it
// covers pixels 220..320 by 455..505. UiInput reads touches through the UI camera.
class ButtonTest : public ::testing::Test {
  protected:
    ButtonTest() {
        rect = &ui.AddRect("Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
        image = &rect->Owner().AddComponent<Image>();
        button = &rect->Owner().AddComponent<Button>();
        input = &ui.scene.CreateObject("EventSystem").AddComponent<UiInput>();
        input->uiCamera = ui.camera;
    }

    test::UiTestScene ui{{540, 960}};
    UiRect* rect = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    UiInput* input = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(ButtonTest, TapInsideClicksAndSkipsADestroyedListener) {
    auto& first = ui.scene.CreateObject("First").AddComponent<ClickListener>();
    auto& second = ui.scene.CreateObject("Second").AddComponent<ClickListener>();
    auto& third = ui.scene.CreateObject("Third").AddComponent<ClickListener>();
    first.Listen(*button, clicks);
    second.Listen(*button, clicks);
    third.Listen(*button, clicks);
    // Destroyed after subscribing, between two live listeners, so the event has to step over it
    // and still reach Third.
    ui.scene.Destroy(second.Owner());

    ui.Tap({270, 480});
    EXPECT_EQ(clicks, (std::vector<std::string>{"First", "Third"}));
    ui.Tap({400, 480});  // outside
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(ButtonTest, NotInteractableIgnoresTapsAndClicks) {
    ui.scene.CreateObject("L").AddComponent<ClickListener>().Listen(*button, clicks);
    button->SetInteractable(false);
    ui.Tap({270, 480});
    // Click called directly obeys the same switch as a tap and returns whether it clicked.
    EXPECT_FALSE(button->Click());
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(image->DrawColor(), button->disabledTint);

    button->SetInteractable(true);
    ui.Tap({270, 480});
    EXPECT_TRUE(button->Click());
    // One click from the tap and one from the direct call.
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(ButtonTest, PressLooksPressedAndOnlyAReleaseInsideWhileInteractableClicks) {
    ui.scene.CreateObject("L").AddComponent<ClickListener>().Listen(*button, clicks);
    struct Case {
        const char* name;
        Vec2 release;
        TouchPhase endPhase;
        bool disableWhilePressed;
        size_t expectedClicks;
    };
    // Releasing at (300, 500) is away from the press point but still inside the button, so it
    // counts. The last two cases release on the button itself, so only the Cancelled phase or the
    // disabling can stop the click.
    const Case cases[] = {
        {"release inside", {300, 500}, TouchPhase::Ended, false, 1},
        {"release outside", {100, 100}, TouchPhase::Ended, false, 0},
        {"cancelled", {270, 480}, TouchPhase::Cancelled, false, 0},
        {"turned off while held", {270, 480}, TouchPhase::Ended, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        // The last case leaves the button disabled, so each round starts by enabling it and
        // clearing the log.
        button->SetInteractable(true);
        ui.Touch({270, 480}, TouchPhase::Began);
        EXPECT_EQ(input->PressedButton(), button);
        EXPECT_TRUE(button->IsPressed());
        EXPECT_EQ(image->DrawColor(), button->pressedTint);
        if (c.disableWhilePressed) button->SetInteractable(false);
        ui.Touch(c.release, TouchPhase::Moved);
        ui.Touch(c.release, c.endPhase);
        EXPECT_FALSE(button->IsPressed());
        EXPECT_EQ(clicks.size(), c.expectedClicks);
    }
    // Enabled again after the last case, otherwise the disabled tint would hide whether the
    // pressed tint was removed.
    button->SetInteractable(true);
    EXPECT_EQ(image->DrawColor(), Color::White());
}

TEST_F(ButtonTest, TheTopmostInteractableButtonTakesThePress) {
    // An offset of 50 units is 25 pixels at scale 0.5, so the overlay covers x 245..345 and shares
    // 245..320 with the Play button.
    UiRect& overlay =
        ui.AddRect("Overlay", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 0}, {200, 100});
    auto& top = overlay.Owner().AddComponent<Button>();
    top.onClick.Add([this] { clicks.push_back("Overlay"); });
    button->onClick.Add([this] { clicks.push_back("Play"); });

    ui.Tap({290, 480});  // both cover it; the later one is drawn on top
    ui.Tap({230, 480});  // only the play button
    top.SetInteractable(false);
    ui.Tap({290, 480});  // a disabled button on top lets the press through
    EXPECT_EQ(clicks, (std::vector<std::string>{"Overlay", "Play", "Play"}));
}

TEST_F(ButtonTest, AButtonDestroyedWhilePressedIsForgotten) {
    ui.Touch({270, 480}, TouchPhase::Began);
    // The press is still held by UiInput when its button goes away; the release that follows must
    // neither click nor leave a stale pointer behind.
    ui.scene.Destroy(button->Owner());
    ui.Touch({270, 480}, TouchPhase::Ended);
    EXPECT_EQ(input->PressedButton(), nullptr);
}

TEST_F(ButtonTest, AListenerThatDestroysTheButtonDoesNotBreakTheFrame) {
    // The button is destroyed from inside its own click event. The second tap must find nothing at
    // that point, or this callback would run again with the button gone.
    button->onClick.Add([this] { ui.scene.Destroy(button->Owner()); });
    ui.Tap({270, 480});
    ui.Tap({270, 480});
    EXPECT_EQ(input->FindButtonAt({270, 480}), nullptr);
}

}  // namespace
}  // namespace engine
