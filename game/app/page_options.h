#pragma once
// The browser page's arguments: none for play, or a replay request built by the
// page's script from its query (--replay FILE, --frames N, --state-hash-every N).
// Parsed without the desktop command line's library, which the page would otherwise
// download for three options.

#include <string>
#include <vector>

#include "game/app/app_options.h"

namespace game {

ParsedOptions ParsePageOptions(const std::vector<std::string>& args);

}  // namespace game
