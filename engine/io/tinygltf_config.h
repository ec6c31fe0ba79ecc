#pragma once
// tinygltf as this engine uses it: no image codecs of its own (images are decoded by
// image_reader with a private stb copy) and no external image files.

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>
