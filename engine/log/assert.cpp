#include "engine/log/assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {

void AssertFailed(const char* condition, std::string_view message, const char* file, int line) {
    std::string text = std::string("Programming error at ") + file + ":" + std::to_string(line) +
                       ": " + std::string(message) + " (" + condition + " is false)";
    // Straight to stderr, whatever the log level: the process ends here.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
