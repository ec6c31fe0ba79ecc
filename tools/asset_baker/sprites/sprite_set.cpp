#include "tools/asset_baker/sprites/sprite_set.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/asset_baker/sprites/sprite_canvas.h"

namespace baker {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265f;
const Color kWhite = Color::White();
const Color kInk{0.18f, 0.16f, 0.2f, 1.0f};
const Color kGold{1.0f, 0.8f, 0.18f, 1.0f};
const Color kGoldEdge{0.86f, 0.5f, 0.08f, 1.0f};

BakedFile Png(const std::string& name, const SpriteCanvas& canvas) {
    return {"Sprites/" + name + ".png", canvas.EncodePng()};
}

// Positive values widen the shape and negative ones shrink it: grown by 5, a point 3 px outside
// gets 3 - 5 = -2 and counts as inside. The shape is captured by value, so the result can outlive
// the argument.
DistanceFn Grow(DistanceFn shape, float by) {
    return [shape, by](Vec2 p) { return shape(p) - by; };
}

// A pointing hand, index finger up, white with a dark outline.
SpriteCanvas Hand() {
    SpriteCanvas canvas(256, 256);
    DistanceFn hand = [](Vec2 p) {
        float d = RoundedBoxDistance(p, {132, 178}, {46, 48}, 28);
        d = std::min(d, CapsuleDistance(p, {112, 150}, {112, 36}, 19));  // index finger
        for (int i = 0; i < 3; ++i) {                                    // curled fingers
            const float y = 146.0f + i * 24.0f;
            d = std::min(d, CapsuleDistance(p, {138, y}, {168, y + 2}, 14));
        }
        d = std::min(d, CapsuleDistance(p, {96, 186}, {72, 146}, 16));  // thumb
        return d;
    };
    // Painted back to front. The shadow is full up to 4 px outside the hand (4 - 6 = -2) and gone
    // at 16 px; the ink grown by 5 then shows as a 5 px rim once the white covers the hand itself.
    canvas.FillSoft(Grow(hand, 6), Color{0, 0, 0, 0.25f}, -2, 10);  // soft shadow
    canvas.Fill(Grow(hand, 5), kInk);
    canvas.Fill(hand, kWhite);
    // Finger creases.
    for (int i = 0; i < 2; ++i) {
        // Creases at y = 158 and 182 lie midway between the curled fingers at 146, 170 and 194, so
        // they have to move with them.
        const float y = 158.0f + i * 24.0f;
        canvas.Fill(
            [y](Vec2 p) {
                return CapsuleDistance(p, {140, y}, {160, y + 1}, 1.5f);
            },
            Color{0.75f, 0.75f, 0.8f, 1});
    }
    return canvas;
}

SpriteCanvas Pointer() {
    SpriteCanvas canvas(128, 128);
    // fabs turns the circle's edge into a centre line, and subtracting 5 gives it that much width
    // on both sides: a ring from radius 45 to 55.
    canvas.Fill([](Vec2 p) { return std::fabs(CircleDistance(p, {64, 64}, 50)) - 5; }, kWhite);
    canvas.Fill([](Vec2 p) { return CircleDistance(p, {64, 64}, 14); }, Color{1, 1, 1, 0.85f});
    return canvas;
}

SpriteCanvas Star(bool isEmpty) {
    SpriteCanvas canvas(128, 128);
    const auto points = StarPoints({64, 68}, 60, 26);
    DistanceFn star = [points](Vec2 p) { return PolygonDistance(p, points) + 4; };  // rounded tips
    if (isEmpty) {
        // Hollow, so a missed star differs from an earned one in shape, not only in colour:
        // a thick outline with a thin light edge inside that keeps it seen on a dark bar.
        canvas.Fill(star, Color{1, 1, 1, 0.12f});
        canvas.Fill([star](Vec2 p) { return std::fabs(star(p) + 4) - 4; },
                    Color{0.5f, 0.5f, 0.56f, 1});
        canvas.Fill([star](Vec2 p) { return std::fabs(star(p) + 9.5f) - 1.5f; },
                    Color{1, 1, 1, 0.7f});
        return canvas;
    }
    canvas.Fill(Grow(star, 3), kGoldEdge);
    canvas.Fill(Grow(star, -2), kGold);
    canvas.Fill(
        [](Vec2 p) {
            return CapsuleDistance(p, {48, 52}, {56, 44}, 5);
        },
        Color{1, 1, 0.85f, 0.8f});
    return canvas;
}

SpriteCanvas Arrow() {
    SpriteCanvas canvas(128, 256);
    DistanceFn arrow = [](Vec2 p) {
        // The shaft starts at y = 90 while the grown head reaches down to 106, so the two overlap
        // and min joins them without a gap.
        const float shaft = CapsuleDistance(p, {64, 236}, {64, 90}, 14);
        // Shrunk, then grown back: a head with rounded tips.
        const float head = PolygonDistance(p, {{64, 22}, {104, 100}, {24, 100}}) - 6;
        return std::min(shaft, head);
    };
    canvas.Fill(arrow, kWhite);
    return canvas;
}

SpriteCanvas Dot() {
    SpriteCanvas canvas(64, 64);
    // A radius of 0 makes the distance simply that from the centre. The fade ends at 30, before
    // the canvas edge at 32, so the glow is not cut off.
    canvas.FillSoft([](Vec2 p) { return CircleDistance(p, {32, 32}, 0); }, kWhite, 12, 30);
    return canvas;
}

// The glow behind the head, already laid over the sky (the game camera's background
// colour) so it draws opaque: a see-through sprite the size of the screen costs a
// software GL a blend at every pixel.
SpriteCanvas Backdrop() {
    const Color sky{0.62f, 0.84f, 0.93f, 1.0f};
    SpriteCanvas canvas(64, 64);
    // A constant distance of -1 gives full coverage at every pixel. Alpha is then 1 everywhere and
    // stays 1 under the translucent glow, which keeps the sprite opaque.
    canvas.Fill([](Vec2) { return -1.0f; }, sky);
    canvas.FillSoft(
        [](Vec2 p) {
            return CircleDistance(p, {32, 32}, 0);
        },
        Color{1.0f, 1.0f, 1.0f, 0.55f}, 12, 30);
    return canvas;
}

SpriteCanvas AimRing() {
    SpriteCanvas canvas(128, 128);
    canvas.Fill([](Vec2 p) { return std::fabs(CircleDistance(p, {64, 64}, 52)) - 6; }, kWhite);
    canvas.Fill(
        [](Vec2 p) {
            return std::fabs(CircleDistance(p, {64, 64}, 36)) - 2;
        },
        Color{1, 1, 1, 0.6f});
    canvas.Fill([](Vec2 p) { return CircleDistance(p, {64, 64}, 6); }, kWhite);
    return canvas;
}

// The marks the aim marker carries with its on-target and duplicate colours, so a
// player who cannot tell green from red still reads them: the marker's ring around a
// bold dark tick or cross with a white halo, seen on skin, on green and on red alike.
SpriteCanvas AimMark(const DistanceFn& mark) {
    SpriteCanvas canvas(128, 128);
    canvas.Fill([](Vec2 p) { return std::fabs(CircleDistance(p, {64, 64}, 52)) - 6; }, kWhite);
    canvas.Fill(Grow(mark, 5), kWhite);
    canvas.Fill(mark, kInk);
    return canvas;
}

SpriteCanvas AimCheck() {
    return AimMark([](Vec2 p) {
        return std::min(CapsuleDistance(p, {40, 64}, {57, 81}, 9),
                        CapsuleDistance(p, {57, 81}, {88, 46}, 9));
    });
}

SpriteCanvas AimCross() {
    return AimMark([](Vec2 p) {
        return std::min(CapsuleDistance(p, {43, 43}, {85, 85}, 9),
                        CapsuleDistance(p, {85, 43}, {43, 85}, 9));
    });
}

// The answer line: a ring of rounded dashes over a faint disc, so the guide reads
// as "put it here" without hiding the skin under it.
SpriteCanvas DashedRing() {
    SpriteCanvas canvas(128, 128);
    const Vec2 centre{64, 64};
    canvas.Fill([centre](Vec2 p) { return CircleDistance(p, centre, 54); }, Color{1, 1, 1, 0.18f});
    constexpr int kDashes = 12;
    // Each dash gets 30 degrees and its centre line fills 55% of that. The round ends add 5 px
    // each, so of the roughly 12.7 px left at radius 54 only about 2.7 px stay open; wider dashes
    // would soon merge.
    constexpr float kStep = 2.0f * kPi / kDashes;
    for (int i = 0; i < kDashes; ++i) {
        const float from = i * kStep;
        canvas.Fill(
            [centre, from](Vec2 p) {
                return ArcDistance(p, centre, 54, 5, from, from + kStep * 0.55f);
            },
            kWhite);
    }
    return canvas;
}

// A dashed line across the spot a part belongs: it tiles sideways, so scrolling its
// texture marches the dashes along it.
SpriteCanvas DashedLine() {
    SpriteCanvas canvas(128, 128);
    // The faint band depends on y alone, so it meets itself at the left and right edges. It is 18
    // px high, 3 px more on each side than the dashes.
    canvas.Fill([](Vec2 p) { return std::fabs(p.y - 64.0f) - 9.0f; }, Color{1, 1, 1, 0.18f});
    constexpr int kDashes = 4;
    // A period of 32 px gives dashes 19.2 px long with gaps of 12.8 px. The canvas width must stay
    // a whole number of periods for the tile to repeat cleanly.
    constexpr float kPeriod = 128.0f / kDashes;
    for (int i = 0; i <= kDashes; ++i) {
        const float x = i * kPeriod;  // the dash at 128 mirrors the one at 0 across the seam
        canvas.Fill(
            [x](Vec2 p) {
                return RoundedBoxDistance(p, {x, 64.0f}, {kPeriod * 0.3f, 6.0f}, 5.0f);
            },
            kWhite);
    }
    return canvas;
}

SpriteCanvas ButtonRound() {
    SpriteCanvas canvas(256, 256);
    canvas.Fill([](Vec2 p) { return CircleDistance(p, {128, 128}, 124); }, kWhite);
    return canvas;
}

// Corner radius 48 px: slice 56 px in from every edge.
SpriteCanvas ButtonRect() {
    // The shape keeps 2 px clear of the canvas edge, so the rounded corners end 50 px in, within
    // the 56 px slice.
    SpriteCanvas canvas(256, 128);
    canvas.Fill([](Vec2 p) { return RoundedBoxDistance(p, {128, 64}, {126, 62}, 48); }, kWhite);
    return canvas;
}

DistanceFn Speaker() {
    return [](Vec2 p) {
        const float box = RoundedBoxDistance(p, {30, 64}, {12, 18}, 4);
        // The cone's left side at x = 36 lies within the box, which spans 18 to 42, so the union
        // has no seam.
        const float cone = PolygonDistance(p, {{36, 46}, {66, 22}, {66, 106}, {36, 82}}) - 3;
        return std::min(box, cone);
    };
}

SpriteCanvas SoundIcon(bool isOn) {
    SpriteCanvas canvas(128, 128);
    canvas.Fill(Speaker(), kWhite);
    if (isOn) {
        // Angle 0 points right, so ranges centred on it make waves that open away from the
        // speaker. Both arcs share a centre on the cone's wide side.
        canvas.Fill([](Vec2 p) { return ArcDistance(p, {66, 64}, 22, 5, -0.8f, 0.8f); }, kWhite);
        canvas.Fill([](Vec2 p) { return ArcDistance(p, {66, 64}, 42, 5, -0.85f, 0.85f); }, kWhite);
    } else {
        canvas.Fill(
            [](Vec2 p) {
                return std::min(CapsuleDistance(p, {82, 46}, {114, 82}, 6),
                                CapsuleDistance(p, {82, 82}, {114, 46}, 6));
            },
            kWhite);
    }
    return canvas;
}

SpriteCanvas NextIcon() {
    SpriteCanvas canvas(128, 128);
    canvas.Fill(
        [](Vec2 p) {
            return PolygonDistance(p, {{40, 26}, {98, 64}, {40, 102}}) - 6;
        },
        kWhite);
    return canvas;
}

SpriteCanvas RetryIcon() {
    SpriteCanvas canvas(128, 128);
    // Spans 4.8 radians, leaving a gap of about 85 degrees for the arrow head.
    canvas.Fill([](Vec2 p) { return ArcDistance(p, {64, 66}, 36, 8, -1.2f, 3.6f); }, kWhite);
    // Arrow head at the open end of the arc, pointing along it.
    const Vec2 tip{64 + 36 * std::cos(-1.2f), 66 + 36 * std::sin(-1.2f)};
    canvas.Fill(
        [tip](Vec2 p) {
            return PolygonDistance(p, {{tip.x - 4, tip.y - 22},
                                       {tip.x + 22, tip.y + 2},
                                       {tip.x - 6, tip.y + 16}}) -
                   3;
        },
        kWhite);
    return canvas;
}

// The home-screen icon: a smiling face with hair on a warm rounded square.
SpriteCanvas AppIcon(int size) {
    SpriteCanvas canvas(size, size);
    // Everything below is laid out in a 512-unit square. Lengths need the factor as well as
    // positions: at size 192 it is 0.375, so the 96-unit corner becomes 36 px.
    const float s = size / 512.0f;
    auto at = [s](float x, float y) { return Vec2{x * s, y * s}; };
    // Also limits the glow: adding 300 * s lifts the distance at the tile's edge to the glow's
    // outer limit, so its alpha reaches zero there.
    auto tile = [=](Vec2 p) { return RoundedBoxDistance(p, at(256, 256), at(256, 256), 96 * s); };
    canvas.Fill(tile, Color{0.38f, 0.78f, 0.86f, 1});
    // A soft glow from the top, kept inside the tile.
    canvas.FillSoft(
        [=](Vec2 p) { return std::max(CircleDistance(p, at(256, 120), 0), tile(p) + 300 * s); },
        Color{1, 1, 1, 0.25f}, 0, 300 * s);
    const Color skin{0.98f, 0.82f, 0.7f, 1};
    const Color hair{0.5f, 0.28f, 0.15f, 1};
    // Painted first so the face can cover its middle. Its top is at y = 40 and the face's at 114,
    // which leaves a cap of hair showing above.
    canvas.Fill([=](Vec2 p) { return CircleDistance(p, at(256, 230), 190 * s); },
                hair);  // hair behind
    canvas.Fill([=](Vec2 p) { return CircleDistance(p, at(256, 282), 168 * s); }, skin);
    for (float side : {-1.0f, 1.0f}) {
        canvas.Fill([=](Vec2 p) { return CircleDistance(p, at(256 + side * 172, 290), 30 * s); },
                    skin);  // ears
    }
    // A fringe of three scallops across the forehead.
    canvas.Fill(
        [=](Vec2 p) {
            // The scallops hang 36 units below the box, at x = 166, 256 and 346. The final max
            // cuts the union to a circle 7 units larger than the face, so the fringe cannot spill
            // past the head.
            float d = RoundedBoxDistance(p, at(256, 150), at(170, 62), 60 * s);
            for (int i = 0; i < 3; ++i)
                d = std::min(d, CircleDistance(p, at(166 + i * 90.0f, 196), 52 * s));
            return std::max(d, CircleDistance(p, at(256, 282), 175 * s));
        },
        hair);
    for (float side : {-1.0f, 1.0f}) {
        const float x = 256 + side * 70;
        canvas.FillSoft([=](Vec2 p) { return CircleDistance(p, at(x + side * 40, 350), 20 * s); },
                        Color{1, 0.5f, 0.55f, 0.6f}, 0, 24 * s);  // blush
        canvas.Fill([=](Vec2 p) { return RoundedBoxDistance(p, at(x, 290), at(26, 36), 26 * s); },
                    kInk);
        // Offset to the left in both eyes rather than mirrored, so the highlights look lit from
        // one side.
        canvas.Fill([=](Vec2 p) { return CircleDistance(p, at(x - 8, 278), 10 * s); }, kWhite);
    }
    // With y down, angles between 0 and pi lie below the centre, so this range, centred almost
    // straight down, curves as a smile.
    canvas.Fill([=](Vec2 p) { return ArcDistance(p, at(256, 336), 58 * s, 10 * s, 0.45f, 2.7f); },
                kInk);
    return canvas;
}

}  // namespace

std::vector<BakedFile> BuildSprites() {
    std::vector<BakedFile> files;
    files.push_back(Png("hand", Hand()));
    files.push_back(Png("pointer", Pointer()));
    files.push_back(Png("star", Star(false)));
    files.push_back(Png("star_empty", Star(true)));
    files.push_back(Png("arrow", Arrow()));
    files.push_back(Png("dot", Dot()));
    files.push_back(Png("backdrop", Backdrop()));
    files.push_back(Png("aim_ring", AimRing()));
    files.push_back(Png("aim_check", AimCheck()));
    files.push_back(Png("aim_cross", AimCross()));
    files.push_back(Png("answer_ring", DashedRing()));
    files.push_back(Png("answer_line", DashedLine()));
    files.push_back(Png("button_round", ButtonRound()));
    files.push_back(Png("button_rect", ButtonRect()));
    files.push_back(Png("icon_sound_on", SoundIcon(true)));
    files.push_back(Png("icon_sound_off", SoundIcon(false)));
    files.push_back(Png("icon_next", NextIcon()));
    files.push_back(Png("icon_retry", RetryIcon()));
    files.push_back(Png("app_icon_192", AppIcon(192)));
    files.push_back(Png("app_icon_512", AppIcon(512)));
    // The launch screen's copy, at about the size that screen shows it on a phone: a
    // start decodes and uploads a little over half the pixels of the 512 one.
    files.push_back(Png("launch_icon", AppIcon(384)));
    return files;
}

}  // namespace baker
