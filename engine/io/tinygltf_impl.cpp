// The one translation unit that compiles tinygltf for the engine.
#define TINYGLTF_IMPLEMENTATION
#pragma GCC diagnostic push
#if !defined(__clang__)  // GCC's own warning; clang has no such group
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include "engine/io/tinygltf_config.h"
#pragma GCC diagnostic pop
