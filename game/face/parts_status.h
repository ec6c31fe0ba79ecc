#pragma once
// The stages of one shootable part's cycle.

namespace game {

enum class PartsStatus : int { Aim = 0, Shoot = 1, Fixed = 2 };

}  // namespace game
