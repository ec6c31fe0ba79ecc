#pragma once
// FACESLING_ASSERT(condition, message): the check for a programming error (see the
// failure tiers in log.h), made in debug builds only. When `condition` is false it
// prints where and what to stderr and aborts; with NDEBUG (release builds) it compiles
// to nothing, condition and all, so the condition must have no side effect. Never use
// it for what bad input can cause: that is a warning or an error.

#include <string_view>

namespace engine {

[[noreturn]] void AssertFailed(const char* condition, std::string_view message, const char* file,
                               int line);

}  // namespace engine

#ifdef NDEBUG
#define FACESLING_ASSERT(condition, message) static_cast<void>(0)
#else
#define FACESLING_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0)      \
                 : ::engine::AssertFailed(#condition, (message), __FILE__, __LINE__))
#endif
