#pragma once
// StateHash: one 64-bit digest of what a run has reached: every active object's name
// and world transform, the game's state, score and saved level. Two runs that hash
// alike at a frame are in the same state; which frames to compare is the caller's.

#include <cstdint>
#include <string>

#include "engine/scene/scene.h"

namespace game {

std::uint64_t HashSceneState(const engine::Scene& scene);
// The hash as 16 hex digits, the form --state-hash-every prints.
std::string StateHashText(std::uint64_t hash);

}  // namespace game
