/*
 * Scans the pattern once, left to right, replacing numbered placeholders that have an argument and
 * copying the rest; inserted text is not scanned again, so braces inside an argument stay literal.
 */
#include "game/data/text_format.h"

#include <vector>

namespace game {

std::string FormatPlaceholders(std::string_view pattern, std::initializer_list<std::string> args) {
    std::vector<std::string> values(args);
    std::string out;
    out.reserve(pattern.size());
    size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1) {
                std::string_view digits = pattern.substr(i + 1, close - i - 1);
                // The limit of three digits keeps stoul from overflowing on a long number.
                bool isNumber = digits.size() <= 3 &&
                                digits.find_first_not_of("0123456789") == std::string_view::npos;
                if (isNumber) {
                    size_t index = std::stoul(std::string(digits));
                    if (index < values.size()) {
                        out += values[index];
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        // Copies just this one character, so a placeholder right after a stray brace is still
        // found: "{{0}" with "a" gives "{a".
        out += pattern[i];
        ++i;
    }
    return out;
}

}  // namespace game
