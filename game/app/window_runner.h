#pragma once
// Runs a session in a desktop window: real time, the mouse as one finger, sound. With
// `offscreen` it draws into an offscreen target at a fixed step instead (headless
// screenshots), which still needs a display for the GL context.

#include "game/app/game_session.h"

namespace game {

// The process exit code: 0 on a normal quit, 5 when no window or GL 3.3 is available.
int RunWindow(GameSession& session, bool offscreen = false);

}  // namespace game
