#pragma once
// Runs a session in a desktop window: real time, the mouse as one finger, sound.

#include "game/app/game_session.h"

namespace game {

// The process exit code: 0 on a normal quit, 5 when no window or GL 3.3 is available.
int RunWindow(GameSession& session);

}  // namespace game
