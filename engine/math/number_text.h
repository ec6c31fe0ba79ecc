#pragma once
// Numbers as text that reads back exactly, in every locale and on every standard
// library: std::to_chars/from_chars where the library has them for floating point,
// fmt and a classic-locale stream where it does not (emscripten's libc++).

#include <string>
#include <string_view>

namespace engine {

// The shortest text that reads back to the same value ("0.1", "1e+30").
std::string ShortestText(float value);
// Exactly 17 significant digits in the "general" style (printf's %.17g).
std::string Precise17Text(double value);

// The whole of `text` as a number; false (and `out` untouched) on anything else.
bool ParseNumber(std::string_view text, float& out);
bool ParseNumber(std::string_view text, double& out);

}  // namespace engine
