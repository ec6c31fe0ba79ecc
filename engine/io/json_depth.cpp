/*
 * Scans the text once with a bracket counter and an in-string flag, and stops at the first bracket
 * past the limit.
 */
#include "engine/io/json_depth.h"

namespace engine {

bool CheckJsonDepth(std::string_view text, std::string& error, int maxDepth) {
    int depth = 0;
    bool isInString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isInString) {
            if (c == '\\')
                ++i;  // the escaped character, a quote or a backslash among them
            else if (c == '"')
                isInString = false;
            continue;
        }
        if (c == '"') {
            isInString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[[" fails at byte 2, while "[[],[]]" passes because closing
            // brackets lower the count.
            if (++depth > maxDepth) {
                error = "objects and arrays nest deeper than " + std::to_string(maxDepth) +
                        " levels (at byte " + std::to_string(i) + ")";
                return false;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket at depth 0 is ignored; a negative count would let later text
            // nest deeper than the limit.
            --depth;
        }
    }
    return true;
}

}  // namespace engine
