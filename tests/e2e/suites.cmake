# End-to-end: the real facesling executable, run the way a player or CI would, with its
# printed level lines, saved progress and screenshots checked. Each case runs under a
# virtual display when none is set (only the screenshot cases need one).
file(GLOB e2e_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(e2e_tests ${e2e_sources})
target_link_libraries(e2e_tests PRIVATE game_app engine_io engine_gfx nlohmann_json::nlohmann_json
                      GTest::gtest GTest::gtest_main)
target_include_directories(e2e_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(e2e_tests PRIVATE
  FACESLING_EXE="$<TARGET_FILE:facesling>"
  FACESLING_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
add_dependencies(e2e_tests facesling)
if(TARGET facesling_face)
  target_compile_definitions(e2e_tests PRIVATE FACESLING_FACE_EXE="$<TARGET_FILE:facesling_face>")
  add_dependencies(e2e_tests facesling_face)
endif()
set_target_properties(e2e_tests PROPERTIES
  CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/engine/gfx/run_with_display.sh)
gtest_discover_tests(e2e_tests DISCOVERY_TIMEOUT 120
  PROPERTIES LABELS e2e_tests TIMEOUT 900
             ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
