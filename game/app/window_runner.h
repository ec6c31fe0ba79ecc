#pragma once
// Runs a session in a desktop window: real time, the mouse as one finger, sound. With
// `offscreen` it draws into an offscreen target at a fixed step instead (headless
// screenshots), which still needs a display for the GL context.

#include "engine/platform/platform.h"
#include "game/app/game_session.h"

namespace game {

// Ok on a normal quit; NoDisplay, NoGraphics or ScreenshotFailed otherwise.
engine::ExitCode RunWindow(GameSession& session, bool offscreen = false);

}  // namespace game
