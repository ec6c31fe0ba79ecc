/*
 * Wraps a callback and a delay in a functor and starts it as a routine of the given component. The
 * functor's return value steers the routine: a number asks for a wait, an empty optional ends it.
 */
#include "game/core/component_extension.h"

#include <memory>

namespace game {

namespace {

// Two steps: wait delayTime, then call the action once.
class DelayMethod {
  public:
    DelayMethod(std::function<void()> action, float delayTime)
        : action_(std::move(action)), delayTime_(delayTime) {}

    std::optional<float> operator()() {
        // With a delay of 2, the first call returns 2 without acting; the second runs the action
        // and finishes.
        if (!hasWaited_) {
            hasWaited_ = true;
            return delayTime_;
        }
        // Calling an empty std::function would throw, so it is skipped.
        if (action_) action_();
        return std::nullopt;
    }

  private:
    std::function<void()> action_;
    float delayTime_;  // seconds
    bool hasWaited_ = false;
};

}  // namespace

engine::RoutineHandle CallMethodWithDelay(engine::Component& component,
                                          std::function<void()> action, float delayTime) {
    return component.StartRoutine(DelayMethod(std::move(action), delayTime));
}

}  // namespace game
