#pragma once
// Timed routines: a step that runs at once, then again after each wait it asks for.
// A step returns the seconds of game time to wait, or nullopt when the routine ends.

#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

using RoutineStep = std::function<std::optional<float>()>;

struct RoutineHandle {
    std::uint64_t id = 0;
    bool IsValid() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
