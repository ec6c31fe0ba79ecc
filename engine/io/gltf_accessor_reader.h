#pragma once
// GltfAccessorReader: reads the elements of a glTF accessor (plain, interleaved or
// sparse; float or integer components) after checking every offset, stride and count
// against its buffer with arithmetic that cannot wrap. It knows nothing of meshes:
// the importer decides what each accessor means.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/io/tinygltf_config.h"

namespace engine {

class GltfAccessorReader {
  public:
    // More elements than this in one accessor is refused before anything is allocated.
    static constexpr std::size_t kMaxElements = std::size_t{1} << 24;

    explicit GltfAccessorReader(const tinygltf::Model& model) : m_(model) {}

    // `components` numbers per element (2 for VEC2...), as floats; normalized integers
    // become 0..1 (or -1..1), other integers keep their value. False with `error` set
    // when the accessor does not exist, has another shape, or runs past its data.
    bool ReadFloats(int index, int components, std::vector<float>& out, std::string& error) const;
    // Unsigned scalar indices (8, 16 or 32 bits).
    bool ReadIndices(int index, std::vector<std::uint32_t>& out, std::string& error) const;
    // The whole of a buffer view (an image's encoded bytes), checked against its buffer.
    bool ReadView(int viewIndex, std::span<const std::uint8_t>& out, std::string& error) const;
    // The accessor's declared element count (capped at kMaxElements + 1), or -1 when it
    // does not exist: for budgets checked before anything is read.
    long long Count(int index) const;

  private:
    // The accessor or buffer view at an index; null with `error` set when there is none.
    const tinygltf::Accessor* FindAccessor(int index, std::string& error) const;
    const tinygltf::BufferView* FindView(int viewIndex, std::string& error) const;

    struct Span {
        const unsigned char* first = nullptr;  // element 0
        std::size_t stride = 0;                // bytes from one element to the next
    };
    // The bytes of `count` elements of `elementSize` from `byteOffset` into a view.
    bool ViewSpan(int viewIndex, std::size_t byteOffset, std::size_t count, std::size_t elementSize,
                  bool isStrided, Span& out, std::string& error) const;
    bool ApplySparse(const tinygltf::Accessor& a, int components, std::size_t componentSize,
                     std::vector<float>& out, std::string& error) const;

    const tinygltf::Model& m_;
};

}  // namespace engine
