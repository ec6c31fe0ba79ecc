# Finds the emscripten installed on this machine (emcc on PATH, as Debian's package
# puts it) and hands over to its own CMake toolchain file.
find_program(FACESLING_EMCC emcc REQUIRED)
get_filename_component(_facesling_emcc_real "${FACESLING_EMCC}" REALPATH)
get_filename_component(_facesling_em_root "${_facesling_emcc_real}" DIRECTORY)
set(_facesling_em_toolchain "${_facesling_em_root}/cmake/Modules/Platform/Emscripten.cmake")
if(NOT EXISTS "${_facesling_em_toolchain}")
  message(FATAL_ERROR "emscripten's CMake toolchain not found at ${_facesling_em_toolchain}")
endif()
include("${_facesling_em_toolchain}")
