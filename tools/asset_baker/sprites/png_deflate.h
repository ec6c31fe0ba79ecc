#pragma once
// DeflateForPng: zlib at its best setting in place of stb_image_write's own quick
// deflate, so baked PNGs come out about a third smaller with the same pixels. Wired in
// where stb_image_write is compiled (STBIW_ZLIB_COMPRESS).

namespace baker {

// stb_image_write's compressor signature: a malloc'd zlib stream (freed by stb with
// free) and its length in `outLength`; null when zlib fails. `quality` is ignored.
unsigned char* DeflateForPng(unsigned char* data, int length, int* outLength, int quality);

}  // namespace baker
