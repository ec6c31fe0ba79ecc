#pragma once
// CheckJsonDepth: a quick pass over JSON text that refuses nesting deeper than a
// limit, run before a parser sees the text, so no parser (or the code walking its
// result) recurses without bound. It counts brackets outside strings and checks
// nothing else: syntax is the parser's job.

#include <string>
#include <string_view>

#include "engine/io/file/file_limits.h"

namespace engine {

// False with `error` ("objects and arrays nest deeper than 512 levels (at byte 9000)")
// when some object or array lies more than `maxDepth` levels down.
bool CheckJsonDepth(std::string_view text, std::string& error,
                    int maxDepth = file_limits::kMaxJsonDepth);

}  // namespace engine
