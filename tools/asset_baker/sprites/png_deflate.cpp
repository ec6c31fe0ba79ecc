/*
 * Compresses PNG data for stb by giving zlib a buffer of its worst-case size, so that one call is
 * enough.
 */
#include "tools/asset_baker/sprites/png_deflate.h"

#include <cstdlib>

#include <zlib.h>

namespace baker {

unsigned char* DeflateForPng(unsigned char* data, int length, int* outLength, int /*quality*/) {
    *outLength = 0;
    if (length < 0) return nullptr;
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (out == nullptr) return nullptr;
    // size goes in as the buffer's capacity and comes back as the stream's length.
    if (compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_COMPRESSION) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}

}  // namespace baker
