#pragma once
// Runs the scene's timed routines in the frame's routine step. Each routine has an
// owner component; the scene stops an owner's routines when it is disabled or destroyed.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/object.h"
#include "engine/time/routine.h"

namespace engine {

class Component;

class RoutineRunner {
  public:
    // Runs the first step now; keeps the routine while it asks to wait.
    RoutineHandle Start(Component& owner, RoutineStep step, float now);
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(const Component& owner);
    // Runs every step whose wait is over at game time `now`.
    void RunDue(float now);
    void Clear();
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

  private:
    struct Entry {
        std::uint64_t id = 0;
        const Component* owner = nullptr;
        std::shared_ptr<LifeSlot> ownerLife;
        RoutineStep step;
        float dueTime = 0.0f;
        bool stopped = false;
    };
    void Compact();

    std::vector<Entry> entries_;
    std::vector<Entry> added_;  // started while RunDue iterates
    std::uint64_t nextId_ = 1;
    bool running_ = false;
};

}  // namespace engine
