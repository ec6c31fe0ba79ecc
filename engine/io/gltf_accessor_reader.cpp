/*
 * Turns glTF accessors into flat arrays of floats or unsigned indices, and buffer views into byte
 * spans, without trusting the counts, offsets and strides in the model. Requests go from an index
 * lookup through type and element limit checks to ViewSpan, which proves that the whole range lies
 * inside its buffer; only then are components decoded from the pointer and stride it returns.
 * Sparse accessors take a second step, in which ApplySparse overwrites single elements of the
 * array that ReadFloats has already filled. Failures come back as false or a null pointer with the
 * reason in the error string, to which the accessor readers add the accessor's index.
 */
#include "engine/io/gltf_accessor_reader.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Bytes per component, with 0 as the mark for a type that is not read. Callers must test for 0
// before using the size, since a zero element size would make the range check in ViewSpan
// meaningless.
std::size_t ComponentSize(int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;  // INT and DOUBLE are not glTF accessor types
    }
}

// Components per element, with 0 for types that are not read. ReadFloats compares this with the
// count its caller asked for, so a matrix accessor fails there with an error.
int ComponentsOf(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return 1;
        case TINYGLTF_TYPE_VEC2:
            return 2;
        case TINYGLTF_TYPE_VEC3:
            return 3;
        case TINYGLTF_TYPE_VEC4:
            return 4;
        default:
            return 0;  // matrices carry column padding; no mesh attribute uses them
    }
}

// Sums and products that report a wrap instead of wrapping.
bool Add(std::size_t a, std::size_t b, std::size_t& out) {
    // The builtin returns true on overflow, hence the negation. After a false return, out holds
    // the wrapped value and must not be used: with a 64-bit size, 2^63 * 2 wraps to 0, which would
    // pass a later bounds check.
    return !__builtin_add_overflow(a, b, &out);
}
bool Mul(std::size_t a, std::size_t b, std::size_t& out) {
    return !__builtin_mul_overflow(a, b, &out);
}

// Decodes one component into a float. memcpy is used for the wider types because a view's offset
// and stride need not leave p aligned. The caller has to make sure that the component's full size
// is readable at p.
float ReadComponent(const unsigned char* p, int componentType, bool isNormalized) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            std::memcpy(&f, p, 4);
            return f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return isNormalized ? p[0] / 255.0f : static_cast<float>(p[0]);
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            auto v = static_cast<std::int8_t>(p[0]);
            // Signed types have one more negative value than positive ones: -128 / 127 is about
            // -1.008, so the clamp brings it back to -1. The 16-bit case below does the same for
            // -32768.
            return isNormalized ? std::max(v / 127.0f, -1.0f) : static_cast<float>(v);
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return isNormalized ? v / 65535.0f : static_cast<float>(v);
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            std::int16_t v;
            std::memcpy(&v, p, 2);
            return isNormalized ? std::max(v / 32767.0f, -1.0f) : static_cast<float>(v);
        }
        // Only UNSIGNED_INT gets here, because ReadFloats has already refused types whose
        // ComponentSize is 0. Above 2^24 a float can't hold each integer: 16777217 becomes
        // 16777216.
        default: {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return static_cast<float>(v);
        }
    }
}

// More elements than a reader takes are refused before anything is allocated.
bool IsWithinLimit(const tinygltf::Accessor& a, int index, std::string& error) {
    if (a.count <= GltfAccessorReader::kMaxElements) return true;
    error = "accessor " + std::to_string(index) + " has " + std::to_string(a.count) +
            " elements, over the limit of " + std::to_string(GltfAccessorReader::kMaxElements);
    return false;
}

// Widens a 1, 2 or 4 byte integer. Starting from zero matters, as memcpy fills only the low bytes:
// 0x34 0x12 with size 2 gives 0x1234, or 4660. A size above 4 would write past v.
std::uint32_t ReadUnsigned(const unsigned char* p, std::size_t size) {
    std::uint32_t v = 0;
    std::memcpy(&v, p, size);  // little-endian, like glTF
    return v;
}

}  // namespace

// The pointer returned points into the model's own accessor list, so it holds only while that list
// is unchanged. Negative indices, which glTF loaders use for "none", fail here like those past the
// end.
const tinygltf::Accessor* GltfAccessorReader::FindAccessor(int index, std::string& error) const {
    if (index >= 0 && index < static_cast<int>(m_.accessors.size())) return &m_.accessors[index];
    error = "accessor " + std::to_string(index) + " does not exist";
    return nullptr;
}

const tinygltf::BufferView* GltfAccessorReader::FindView(int viewIndex, std::string& error) const {
    if (viewIndex >= 0 && viewIndex < static_cast<int>(m_.bufferViews.size()))
        return &m_.bufferViews[viewIndex];
    error = "buffer view " + std::to_string(viewIndex) + " does not exist";
    return nullptr;
}

// Gives -1 for an index that does not exist, so a missing accessor can be told from an empty one.
long long GltfAccessorReader::Count(int index) const {
    if (index < 0 || index >= static_cast<int>(m_.accessors.size())) return -1;
    // Capping at one past the limit keeps the value small enough for the signed result, while an
    // oversized accessor still shows as over the limit.
    return static_cast<long long>(std::min(m_.accessors[index].count, kMaxElements + 1));
}

// Two nested checks make the returned span readable: the view must lie inside its buffer, and the
// elements inside the view. Neither is enough alone, since the second compares only with the
// view's stated length. On failure out may be partly set and must be ignored.
bool GltfAccessorReader::ViewSpan(int viewIndex, std::size_t byteOffset, std::size_t count,
                                  std::size_t elementSize, bool isStrided, Span& out,
                                  std::string& error) const {
    const tinygltf::BufferView* found = FindView(viewIndex, error);
    if (!found) return false;
    const tinygltf::BufferView& view = *found;
    if (view.buffer < 0 || view.buffer >= static_cast<int>(m_.buffers.size())) {
        error = "buffer view " + std::to_string(viewIndex) + " has no buffer";
        return false;
    }
    const std::vector<unsigned char>& data = m_.buffers[view.buffer].data;
    std::size_t viewEnd = 0;
    if (!Add(view.byteOffset, view.byteLength, viewEnd) || viewEnd > data.size()) {
        error = "buffer view " + std::to_string(viewIndex) + " runs past its buffer";
        return false;
    }
    // A stride of 0 means tightly packed elements. Callers whose data is packed by definition pass
    // isStrided as false, so a stride set on the view is ignored for them.
    out.stride = isStrided && view.byteStride ? view.byteStride : elementSize;
    if (out.stride < elementSize) {
        error = "buffer view " + std::to_string(viewIndex) + " has a stride of " +
                std::to_string(out.stride) + " bytes, under its " + std::to_string(elementSize) +
                "-byte elements";
        return false;
    }
    // The last element ends at byteOffset + stride * (count - 1) + elementSize.
    std::size_t end = byteOffset, step = 0;
    // Padding after the last element isn't required: three 12-byte elements at stride 16 from byte
    // 0 need 2 * 16 + 12 = 44 bytes, not 48. A count of 0 skips the sum, as count - 1 would wrap,
    // but the offset itself must still lie within the view.
    bool fits = count == 0 || (Mul(out.stride, count - 1, step) && Add(end, step, end) &&
                               Add(end, elementSize, end));
    if (!fits || end > view.byteLength) {
        error = std::to_string(count) + " elements from byte " + std::to_string(byteOffset) +
                " run past buffer view " + std::to_string(viewIndex);
        return false;
    }
    out.first = data.data() + view.byteOffset + byteOffset;
    return true;
}

// Hands out the view's raw bytes without copying, so the span is valid only as long as the model's
// buffer is neither changed nor freed. The view is treated as byteLength elements of one byte
// each, which lets ViewSpan do the checking.
bool GltfAccessorReader::ReadView(int viewIndex, std::span<const std::uint8_t>& out,
                                  std::string& error) const {
    const tinygltf::BufferView* view = FindView(viewIndex, error);
    if (!view) return false;
    const std::size_t length = view->byteLength;
    Span span;
    if (!ViewSpan(viewIndex, 0, length, 1, false, span, error)) return false;
    out = {span.first, length};
    return true;
}

// Fills out with count * components floats in element order; it is left empty on failure.
bool GltfAccessorReader::ReadFloats(int index, int components, std::vector<float>& out,
                                    std::string& error) const {
    out.clear();
    const tinygltf::Accessor* found = FindAccessor(index, error);
    if (!found) return false;
    const tinygltf::Accessor& a = *found;
    std::size_t componentSize = ComponentSize(a.componentType);
    if (componentSize == 0 || ComponentsOf(a.type) != components) {
        error = "accessor " + std::to_string(index) + " is not " + std::to_string(components) +
                "-component numeric data";
        return false;
    }
    // Must come before the assign below, which allocates by a count taken straight from the model.
    if (!IsWithinLimit(a, index, error)) return false;
    const std::size_t elementSize = componentSize * static_cast<std::size_t>(components);
    // Without a buffer view every element starts at zero (sparse accessors use this).
    out.assign(a.count * static_cast<std::size_t>(components), 0.0f);
    if (a.bufferView >= 0) {
        Span span;
        if (!ViewSpan(a.bufferView, a.byteOffset, a.count, elementSize, true, span, error)) {
            error = "accessor " + std::to_string(index) + ": " + error;
            out.clear();
            return false;
        }
        // For a three-float element at stride 16, component 1 of element 2 is read from byte 2 *
        // 16 + 4 = 36 of the span and stored at out[7].
        for (std::size_t i = 0; i < a.count; ++i)
            for (int c = 0; c < components; ++c)
                out[i * components + c] =
                    ReadComponent(span.first + i * span.stride + c * componentSize, a.componentType,
                                  a.normalized);
    }
    // Runs after the base values are in place, because it replaces only the elements it lists. It
    // may fail halfway through, so out is cleared then rather than returned half patched.
    if (a.sparse.isSparse && !ApplySparse(a, components, componentSize, out, error)) {
        error = "accessor " + std::to_string(index) + ": " + error;
        out.clear();
        return false;
    }
    return true;
}

// Expects out to hold a.count * components floats already. Indices and values are two parallel
// packed arrays: entry i of the first names the element that entry i of the second replaces. If an
// index occurs twice, the later entry wins.
bool GltfAccessorReader::ApplySparse(const tinygltf::Accessor& a, int components,
                                     std::size_t componentSize, std::vector<float>& out,
                                     std::string& error) const {
    if (a.sparse.count < 0 || static_cast<std::size_t>(a.sparse.count) > a.count) {
        error = "its sparse count " + std::to_string(a.sparse.count) + " is outside 0.." +
                std::to_string(a.count);
        return false;
    }
    // A negative offset would become a huge unsigned one in the casts below, so it is refused
    // first with a message of its own.
    if (a.sparse.indices.byteOffset < 0 || a.sparse.values.byteOffset < 0) {
        error = "its sparse data has a negative byte offset";
        return false;
    }
    const auto count = static_cast<std::size_t>(a.sparse.count);
    const std::size_t indexSize = ComponentSize(a.sparse.indices.componentType);
    // What remains is unsigned 8, 16 and 32 bit, the types ReadUnsigned can widen without a sign
    // or a fraction.
    if (indexSize == 0 || a.sparse.indices.componentType == TINYGLTF_COMPONENT_TYPE_BYTE ||
        a.sparse.indices.componentType == TINYGLTF_COMPONENT_TYPE_SHORT ||
        a.sparse.indices.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
        error = "its sparse indices are not unsigned integers";
        return false;
    }
    const std::size_t elementSize = componentSize * static_cast<std::size_t>(components);
    Span indices, values;
    if (!ViewSpan(a.sparse.indices.bufferView,
                  static_cast<std::size_t>(a.sparse.indices.byteOffset), count, indexSize, false,
                  indices, error) ||
        !ViewSpan(a.sparse.values.bufferView, static_cast<std::size_t>(a.sparse.values.byteOffset),
                  count, elementSize, false, values, error))
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t target = ReadUnsigned(indices.first + i * indexSize, indexSize);
        // ViewSpan has checked where the indices are stored, not what they say. This test is what
        // keeps the write below inside out.
        if (target >= a.count) {
            error = "sparse index " + std::to_string(target) + " is past its " +
                    std::to_string(a.count) + " elements";
            return false;
        }
        for (int c = 0; c < components; ++c)
            out[static_cast<std::size_t>(target) * components + c] = ReadComponent(
                values.first + i * elementSize + c * componentSize, a.componentType, a.normalized);
    }
    return true;
}

// Reads whole indices without going through float where it can, so 32-bit values stay exact. out
// is filled only once the checks have passed, so it is empty after a failure.
bool GltfAccessorReader::ReadIndices(int index, std::vector<std::uint32_t>& out,
                                     std::string& error) const {
    out.clear();
    const tinygltf::Accessor* found = FindAccessor(index, error);
    if (!found) return false;
    const tinygltf::Accessor& a = *found;
    const int type = a.componentType;
    if (a.type != TINYGLTF_TYPE_SCALAR || (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                                           type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                                           type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
        error = "accessor " + std::to_string(index) + " is not unsigned integer scalars";
        return false;
    }
    // Read through the float path only when sparse; 32-bit indices do not fit a float.
    if (a.sparse.isSparse) {
        std::vector<float> values;
        if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
            error = "accessor " + std::to_string(index) + ": sparse 32-bit indices are not read";
            return false;
        }
        // The detour loses nothing to rounding for the 8 and 16 bit types left here, as a float
        // holds each integer up to 65535 exactly. ReadFloats also applies the element limit on
        // this path.
        if (!ReadFloats(index, 1, values, error)) return false;
        out.assign(values.begin(), values.end());
        return true;
    }
    if (!IsWithinLimit(a, index, error)) return false;
    const std::size_t size = ComponentSize(type);
    Span span;
    // With no buffer view the indices are all zero, matching how ReadFloats treats such an
    // accessor.
    if (a.bufferView < 0) {
        out.assign(a.count, 0);
        return true;
    }
    if (!ViewSpan(a.bufferView, a.byteOffset, a.count, size, true, span, error)) {
        error = "accessor " + std::to_string(index) + ": " + error;
        return false;
    }
    out.resize(a.count);
    for (std::size_t i = 0; i < a.count; ++i)
        out[i] = ReadUnsigned(span.first + i * span.stride, size);
    return true;
}

}  // namespace engine
