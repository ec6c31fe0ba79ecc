#pragma once
// Runs a session with no window: a fixed 1/60 s step, until --frames, until the bot
// finished --levels (giving up after a minute of game time per level), or (with neither)
// for ten minutes of game time.

#include "game/app/game_session.h"

namespace game {

// The process exit code: 0 when the run finished as asked.
int RunHeadless(GameSession& session);

}  // namespace game
