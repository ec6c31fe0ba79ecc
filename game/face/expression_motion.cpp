/*
 * Steps a weight up or down and sets it to the exact target on arrival, so no overshoot remains.
 */
#include "game/face/expression_motion.h"

namespace game {

bool MoveWeight(float& weight, WeightMove move, float target, float step) {
    // Each branch moves the weight before comparing: rising from 95 by 10 towards 100 gives 105,
    // which counts as arrived.
    const bool arrived =
        move == WeightMove::Rise ? (weight += step) >= target : (weight -= step) <= target;
    if (arrived) weight = target;
    return arrived;
}

}  // namespace game
