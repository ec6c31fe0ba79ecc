/*
 * Holds the tree's line query to two references. In a random soup, a double precision test decides
 * which triangles a line crosses, and the tree's sorted list must contain all of those; extra
 * entries are allowed there. On a regular grid the expected triangles can be counted by hand, so a
 * query that simply listed everything would fail. Trees are built before they are asked, and one
 * result vector is reused between queries, so entries left from the previous query would show up
 * in the grid counts.
 */
#include "engine/physics/triangle_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace engine;

namespace {

// Whether the whole line o + t d crosses the triangle abc, worked in double precision
// with no tolerance: the reference the tree must never leave out.
bool LineCrosses(Vec3 o, Vec3 d, Vec3 a, Vec3 b, Vec3 c) {
    auto sub = [](Vec3 p, Vec3 q) {
        return std::array<double, 3>{double(p.x) - q.x, double(p.y) - q.y, double(p.z) - q.z};
    };
    auto cross = [](std::array<double, 3> p, std::array<double, 3> q) {
        return std::array<double, 3>{p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2],
                                     p[0] * q[1] - p[1] * q[0]};
    };
    auto dot = [](std::array<double, 3> p, std::array<double, 3> q) {
        return p[0] * q[0] + p[1] * q[1] + p[2] * q[2];
    };
    const std::array<double, 3> dir{d.x, d.y, d.z};
    const auto e1 = sub(b, a), e2 = sub(c, a), s = sub(o, a);
    const auto p = cross(dir, e2);
    const double det = dot(e1, p);
    // The determinant vanishes when the line runs parallel to the triangle's plane or the triangle
    // has no area. Dividing by it would mean nothing, so such a pair demands nothing of the tree.
    if (std::fabs(det) < 1e-18) return false;
    const double u = dot(s, p) / det;
    const auto q = cross(s, e1);
    const double v = dot(dir, q) / det;
    // u and v are the weights of b and c at the crossing. The distance along d is not tested, so a
    // triangle behind o counts too: with a = (0,0,0), b = (1,0,0), c = (0,1,0), o = (0.25,0.25,5)
    // and d = (0,0,1), det is -1 and u = v = 0.25.
    return u >= 0 && v >= 0 && u + v <= 1;
}

struct Soup {
    std::vector<Vec3> positions;
    std::vector<std::uint32_t> indices;
};

// Triangles of many sizes and slants scattered through a box, some sharing corners.
Soup MakeSoup(std::mt19937& rng, int count) {
    std::uniform_real_distribution<float> place(-5.0f, 5.0f), size(0.001f, 2.0f), unit(-1, 1);
    Soup soup;
    for (int i = 0; i < count; ++i) {
        const Vec3 a{place(rng), place(rng), place(rng)};
        const float s = size(rng);
        soup.positions.push_back(a);
        soup.positions.push_back(a + Vec3{unit(rng), unit(rng), unit(rng)} * s);
        soup.positions.push_back(a + Vec3{unit(rng), unit(rng), unit(rng)} * s);
        const auto n = static_cast<std::uint32_t>(soup.positions.size());
        soup.indices.insert(soup.indices.end(), {n - 3, n - 2, n - 1});
        // Joins the previous triangle's first corner to this one's last two: at i = 1, n is 6 and
        // the indices are 0, 4, 5. The first pass has no previous triangle, and n - 6 would wrap
        // around.
        if (i > 0) soup.indices.insert(soup.indices.end(), {n - 6, n - 2, n - 1});
    }
    return soup;
}

}  // namespace

TEST(TriangleTree, ListsEveryTriangleALineCrossesInOrder) {
    std::mt19937 rng(7);
    const Soup soup = MakeSoup(rng, 400);
    TriangleTree tree;
    tree.Build(soup.positions, soup.indices, 0.0f);
    std::uniform_real_distribution<float> place(-6.0f, 6.0f), unit(-1, 1);
    std::uniform_int_distribution<size_t> vertex(0, soup.positions.size() - 1);

    std::vector<std::uint32_t> found;
    size_t crossings = 0;
    for (int i = 0; i < 3000; ++i) {
        Vec3 o{place(rng), place(rng), place(rng)};
        Vec3 d{unit(rng), unit(rng), unit(rng)};
        // i % 9 is 1, 4 or 7 here, so dividing by 3 picks x, y and z in turn.
        if (i % 3 == 1) d[i % 9 / 3] = 0.0f;                      // parallel to a face of every box
        if (i % 3 == 2) o = soup.positions[vertex(rng)];          // through a corner
        if (i % 10 == 0) d = {0, 0, i % 20 == 0 ? 1.0f : -1.0f};  // along an axis
        tree.FindNearLine(o, d, 0.0f, found);
        ASSERT_TRUE(std::is_sorted(found.begin(), found.end()));
        ASSERT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "listed twice";
        for (size_t t = 0; t * 3 < soup.indices.size(); ++t) {
            const Vec3 a = soup.positions[soup.indices[t * 3]],
                       b = soup.positions[soup.indices[t * 3 + 1]],
                       c = soup.positions[soup.indices[t * 3 + 2]];
            if (!LineCrosses(o, d, a, b, c)) continue;
            ++crossings;
            // The search relies on the sorted order asserted above. Only a missing triangle fails.
            ASSERT_TRUE(std::binary_search(found.begin(), found.end(), t))
                << "line " << i << " crosses triangle " << t << " but it was not listed";
        }
    }
    EXPECT_GT(crossings, 3000u);  // the lines did meet triangles
}

TEST(TriangleTree, ListsOnlyTheTrianglesNearTheLine) {
    // A flat 100 x 100 grid of squares at y = 0, two triangles each.
    constexpr int kCells = 100;
    std::vector<Vec3> positions;
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x) positions.push_back({float(x), 0.0f, float(z)});
    std::vector<std::uint32_t> indices;
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) {
            const auto at = [](int cx, int cz) { return std::uint32_t(cz * (kCells + 1) + cx); };
            // Square (x, z) owns triangles 2 * (z * kCells + x) and the one after it; the expected
            // numbers below rest on this order.
            indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z),
                                           at(x + 1, z + 1), at(x + 1, z)});
        }
    TriangleTree tree;
    tree.Build(positions, indices, 1e-4f);
    EXPECT_EQ(tree.BoundsMin().x, -1e-4f);
    EXPECT_EQ(tree.BoundsMax().z, kCells + 1e-4f);

    std::vector<std::uint32_t> found;
    // The line passes through only one half of the square, yet both 12274 and 12275 are expected:
    // near is looser than crossed.
    tree.FindNearLine({37.5f, 4, 61.25f}, {0, -1, 0}, 0.0f, found);  // inside one square
    EXPECT_EQ(found,
              (std::vector<std::uint32_t>{2 * (61 * kCells + 37), 2 * (61 * kCells + 37) + 1}));

    tree.FindNearLine({37, 4, 61}, {0, -1, 0}, 0.0f, found);  // the corner of four squares
    EXPECT_EQ(found.size(), 8u);

    // The margin reaches from 35.5 to 39.5 in x and from 59.5 to 63.5 in z, which touches five
    // squares each way.
    tree.FindNearLine({37.5f, 4, 61.5f}, {0, -1, 0}, 2.0f, found);  // a margin widens the search
    EXPECT_EQ(found.size(), 2u * 5u * 5u);

    tree.FindNearLine({-3, 1, 50}, {1, 0, 0}, 0.0f, found);  // above the grid, alongside it
    EXPECT_TRUE(found.empty());
    tree.FindNearLine({150, 4, 50}, {0, -1, 0}, 0.0f, found);  // beside it
    EXPECT_TRUE(found.empty());

    TriangleTree empty;
    empty.Build(positions, {}, 0.0f);
    EXPECT_TRUE(empty.IsEmpty());
    empty.FindNearLine({0, 1, 0}, {0, -1, 0}, 0.0f, found);
    EXPECT_TRUE(found.empty());
}
