/*
 * Checks the hasher against known results, then shows that only the sequence of bytes matters, not
 * how calls divide it.
 */
#include "engine/math/fnv1a.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using engine::Fnv1a;

// The published 64-bit FNV-1a values: saved hashes and replays compare across
// builds, so the function must be exactly this one.
TEST(Fnv1a, GivesThePublishedHashes) {
    struct Case {
        std::string text;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {"", 0xcbf29ce484222325ull},
        {"a", 0xaf63dc4c8601ec8cull},
        {"foobar", 0x85944171f73967e8ull},
    };
    for (const Case& c : cases) {
        Fnv1a h;
        h.Bytes(c.text.data(), c.text.size());
        EXPECT_EQ(h.Result(), c.hash) << '"' << c.text << '"';
    }
}

TEST(Fnv1a, AValueIsHashedAsItsBytesAndFeedingInPiecesChangesNothing) {
    const std::uint32_t v = 0x01020304u;
    Fnv1a whole, pieces, value;
    whole.Bytes(&v, sizeof v);
    // All three hashers read the value as this machine stores it, so the comparison holds in
    // either byte order.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&v);
    pieces.Bytes(bytes, 1);
    pieces.Bytes(bytes + 1, 3);
    value.Value(v);
    EXPECT_EQ(pieces.Result(), whole.Result());
    EXPECT_EQ(value.Result(), whole.Result());
    // Guards against the three agreeing merely because no byte was taken in.
    EXPECT_NE(whole.Result(), Fnv1a().Result());
}
