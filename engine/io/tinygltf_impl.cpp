// The one translation unit that compiles tinygltf for the engine.
#define TINYGLTF_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "engine/io/tinygltf_config.h"
#pragma GCC diagnostic pop
