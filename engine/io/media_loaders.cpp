// Resources: loaders for images, sounds and models. Placeholder until the decoders land.
#include "engine/io/resources.h"

namespace engine {

void Resources::AddMediaLoaders() {}

}  // namespace engine
