#pragma once
// CallMethodWithDelay: runs a callback once, some seconds of game time later, as a
// timed routine of a component, so it is dropped when that component is disabled
// or destroyed. Stop it early with component.StopRoutine(handle).

#include <functional>

#include "engine/scene/component.h"

namespace game {

engine::RoutineHandle CallMethodWithDelay(engine::Component& component,
                                          std::function<void()> action, float delayTime);

}  // namespace game
