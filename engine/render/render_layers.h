#pragma once
// Render layers: each scene object is on one layer (0..31); a camera draws the
// layers set in its culling mask. The names the game uses for its layers.

namespace engine {

namespace RenderLayer {
constexpr int kDefault = 0;
constexpr int kIgnoreRaycast = 2;
constexpr int kUI = 5;
constexpr int kCount = 32;
}  // namespace RenderLayer

// A culling mask with only `layer` set (0 for a layer out of range).
constexpr int LayerMaskOf(int layer) {
    return layer >= 0 && layer < RenderLayer::kCount ? static_cast<int>(1u << layer) : 0;
}
constexpr int kAllLayers = -1;

}  // namespace engine
