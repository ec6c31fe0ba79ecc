#pragma once
// FrameFingerprint: one 64-bit digest of what a frame of the scene would draw: the
// place of every object that draws, its drawing components' settings, their materials,
// meshes' revisions and blend weights, live particles, cameras, lights and canvases, and
// the framebuffer's size. Two frames with the same digest draw the same picture, so the
// second need not be drawn. The game clock, and components that draw nothing, do not
// count. Reads the scene only (no GL), so it runs anywhere.

#include <cstdint>

#include "engine/scene/scene.h"

namespace engine {

std::uint64_t FrameFingerprint(Scene& scene, int framebufferWidth, int framebufferHeight);

// The same digest for one drawing component on its own: its object's place and layer,
// its settings and the state it draws with. What keeps a part of the picture between
// frames asks this of each thing in that part.
std::uint64_t DrawnComponentDigest(Component& component);

}  // namespace engine
