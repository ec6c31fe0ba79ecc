# The asset baker's tests: reproducible output, every file present, models, layout,
# sprites and sounds readable and as the game expects them; the shipped font subset.
if(NOT FACESLING_TOOLS)
  return()
endif()
facesling_test_suite(tools_tests DIRS tools/asset_baker tools/font
                     LIBS asset_baker_lib engine_audio ZLIB::ZLIB)
# The shipped font is checked against the full one it was cut from, when installed.
find_file(FACESLING_FULL_DEJAVU_SANS DejaVuSans.ttf
          PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH)
if(NOT FACESLING_FULL_DEJAVU_SANS)
  set(FACESLING_FULL_DEJAVU_SANS "")
endif()
target_compile_definitions(tools_tests PRIVATE
  FACESLING_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
  FACESLING_FULL_DEJAVU_SANS="${FACESLING_FULL_DEJAVU_SANS}")
# The face tool reads models with the engine's importer: a suite of its own, apart from
# the baker's (each compiles tinygltf).
facesling_test_suite(face_tool_tests DIRS tools/face_tool LIBS face_tool_lib)
target_compile_definitions(face_tool_tests PRIVATE
  FACESLING_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
