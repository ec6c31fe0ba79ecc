// The PNG compressor handed to stb_image_write: a zlib stream that inflates back to
// exactly the bytes given, for any length.

#include "tools/asset_baker/sprites/png_deflate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <zlib.h>

namespace baker {
namespace {

TEST(PngDeflate, InflatesBackToTheSameBytes) {
    for (int length : {0, 1, 255, 4096, 200000}) {
        SCOPED_TRACE(length);
        std::vector<unsigned char> data(static_cast<size_t>(length));
        unsigned state = 12345;  // a mix of runs and noise, like filtered image rows
        for (int i = 0; i < length; ++i) {
            state = state * 1103515245u + 12345u;
            data[i] = (i / 64) % 2 ? static_cast<unsigned char>(state >> 24) : 0;
        }
        int packedLength = -1;
        unsigned char* packed = DeflateForPng(data.data(), length, &packedLength, 8);
        ASSERT_NE(packed, nullptr);
        ASSERT_GT(packedLength, 0);
        std::vector<unsigned char> unpacked(data.size() + 1);
        uLongf unpackedLength = unpacked.size();
        EXPECT_EQ(
            uncompress(unpacked.data(), &unpackedLength, packed, static_cast<uLong>(packedLength)),
            Z_OK);
        std::free(packed);
        unpacked.resize(unpackedLength);
        EXPECT_EQ(unpacked, data);
    }
}

TEST(PngDeflate, RefusesANegativeLength) {
    int packedLength = 7;
    EXPECT_EQ(DeflateForPng(nullptr, -1, &packedLength, 8), nullptr);
    EXPECT_EQ(packedLength, 0);
}

}  // namespace
}  // namespace baker
