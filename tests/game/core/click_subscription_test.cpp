// A component's listener on a button's click: heard from Subscribe to Unsubscribe,
// taken off the very button it was put on, and never called past its owner's life.
#include "game/core/click_subscription.h"

#include <gtest/gtest.h>

#include "engine/platform/headless/frame_driver.h"
#include "engine/scene/scene.h"

namespace {

class Listener : public engine::Component {
    FACESLING_COMPONENT(Listener)
};

class ClickSubscriptionTest : public ::testing::Test {
  protected:
    engine::Button& AddButton(const char* name) {
        return scene.CreateObject(name).AddComponent<engine::Button>();
    }

    engine::Scene scene;
    engine::FrameDriver frames{scene};
    engine::Button& first = AddButton("First");
    engine::Button& second = AddButton("Second");
    Listener& owner = scene.CreateObject("Owner").AddComponent<Listener>();
    int clicks = 0;
    game::ClickSubscription subscription;
};

}  // namespace

TEST_F(ClickSubscriptionTest, HearsOneButtonAndLeavesTheOneItWasPutOn) {
    subscription.Subscribe(&first, owner, [this] { ++clicks; });
    EXPECT_TRUE(subscription.IsSubscribed());
    first.Click();
    second.Click();
    EXPECT_EQ(clicks, 1);

    // A second subscription moves the listener: the first button is left for good.
    subscription.Subscribe(&second, owner, [this] { ++clicks; });
    first.Click();
    second.Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(first.onClick.ListenerCount(), 0u);

    subscription.Unsubscribe();
    EXPECT_FALSE(subscription.IsSubscribed());
    second.Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(second.onClick.ListenerCount(), 0u);
}

TEST_F(ClickSubscriptionTest, NoButtonOrAGoneOneIsHarmless) {
    subscription.Subscribe(nullptr, owner, [this] { ++clicks; });
    EXPECT_FALSE(subscription.IsSubscribed());
    subscription.Unsubscribe();

    subscription.Subscribe(&first, owner, [this] { ++clicks; });
    scene.Destroy(first.Owner());
    frames.RunFrames(1);
    subscription.Unsubscribe();
    EXPECT_FALSE(subscription.IsSubscribed());
    EXPECT_EQ(clicks, 0);
}

TEST_F(ClickSubscriptionTest, AClickAfterTheOwnerIsGoneCallsNothing) {
    subscription.Subscribe(&first, owner, [this] { ++clicks; });
    scene.Destroy(owner);
    frames.RunFrames(1);
    first.Click();
    EXPECT_EQ(clicks, 0);
}
