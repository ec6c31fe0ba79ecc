#pragma once
// CheckOutputPaths: before any play, whether the files the run will write at its end
// (--record, --screenshot, --probe) can be written, so a run that could not keep its result
// stops at once with the reason instead of playing through to a silent loss.

#include <string>

#include "game/app/app_options.h"

namespace game {

// Empty when every output file can be written; else what is wrong, naming the flag.
std::string CheckOutputPaths(const AppOptions& options);

}  // namespace game
