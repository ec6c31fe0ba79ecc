# Third-party libraries, all from the system's package manager (see README "Dependencies").
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
if(FACESLING_TESTS)
  find_package(GTest REQUIRED)
endif()
# Required when benchmarks are built: bench/run and the README's figures need every one
# of them, so a missing library stops here rather than leaving them out unnoticed
# (-DFACESLING_BENCH=OFF builds without them).
if(FACESLING_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED CONFIG)
# stb is header-only; its headers live in an stb/ folder on Debian.
find_path(FACESLING_STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
# The asset baker's Ogg Vorbis encoder (the game decodes with stb_vorbis, no library)
# and zlib for its PNGs.
if(FACESLING_TOOLS)
  find_package(ZLIB REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
endif()
