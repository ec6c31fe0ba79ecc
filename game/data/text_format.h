#pragma once
// Fills "{0}", "{1}" ... placeholders of a key or path pattern. Unlike a full format
// library it never fails: unknown or malformed braces are kept as written.

#include <initializer_list>
#include <string>
#include <string_view>

namespace game {

std::string FormatPlaceholders(std::string_view pattern, std::initializer_list<std::string> args);

}  // namespace game
