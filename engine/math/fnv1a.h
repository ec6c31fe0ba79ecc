#pragma once
// Fnv1a: the 64-bit FNV-1a hash of bytes fed in order. Simple, the same on every build
// and platform for the same bytes; what to feed (and how to make values comparable,
// such as rounding floats) is the caller's.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

class Fnv1a {
  public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= 0x100000001b3ull;
        }
    }
    // The value's bytes as they lie in memory.
    template <class T>
    void Value(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>, "hash the parts of a value, not its bytes");
        Bytes(&v, sizeof v);
    }
    std::uint64_t Result() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace engine
