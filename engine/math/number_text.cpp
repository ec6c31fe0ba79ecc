/*
 * Converts floating-point numbers to text and back, picking charconv or an fmt-and-stream fallback
 * when compiled. Both parsing overloads share one template, which stores the result only once the
 * entire text has been accepted.
 */
#include "engine/math/number_text.h"

#include <charconv>
#include <locale>
#include <sstream>

#include <fmt/format.h>

// libc++ 14 (emscripten's) has no floating-point to_chars/from_chars.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define FACESLING_FLOAT_CHARCONV 1
#else
#define FACESLING_FLOAT_CHARCONV 0
#endif

namespace engine {

namespace {

template <class T>
bool ParseWith(std::string_view text, T& out) {
    if (text.empty()) return false;
#if FACESLING_FLOAT_CHARCONV
    T value{};
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that does not fit, so "1.5x" leaves the pointer on the
    // x and is refused; "1e999" fails through the error code.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
#else
    // A stream skips leading spaces and takes a plus sign; from_chars does neither.
    if (text.front() == '+' || text.front() == ' ' || text.front() == '\t') return false;
    std::istringstream in{std::string(text)};
    // Without this the stream would follow the global locale, which may expect a decimal comma.
    in.imbue(std::locale::classic());
    T value{};
    in >> value;
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return false;
#endif
    out = value;
    return true;
}

}  // namespace

std::string ShortestText(float value) {
#if FACESLING_FLOAT_CHARCONV
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
#else
    return fmt::format("{}", value);
#endif
}

std::string Precise17Text(double value) {
#if FACESLING_FLOAT_CHARCONV
    // Sign, 17 digits, point and an exponent like e-308 take 24 characters at most, so the
    // conversion cannot run out of room.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 17);
    return std::string(buf, r.ptr);
#else
    return fmt::format("{:.17g}", value);
#endif
}

bool ParseNumber(std::string_view text, float& out) {
    return ParseWith(text, out);
}
bool ParseNumber(std::string_view text, double& out) {
    return ParseWith(text, out);
}

}  // namespace engine
