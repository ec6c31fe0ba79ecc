# Render tests: they need an OpenGL 3.3 context, so the whole binary runs as one test
# under a virtual X server when no display is set (tests skip without any context).
file(GLOB_RECURSE gfx_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(engine_gfx_tests ${gfx_test_sources})
target_link_libraries(engine_gfx_tests PRIVATE engine_gfx engine_platform engine_io GTest::gtest
                      GTest::gtest_main)
target_include_directories(engine_gfx_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(engine_gfx_tests PRIVATE
  FACESLING_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
  FACESLING_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
add_test(NAME engine_gfx_tests
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_with_display.sh $<TARGET_FILE:engine_gfx_tests>)
# The GL driver is unloaded at exit with small allocations still held, and its leak
# reports then name no library a suppression could match: leak checks stay off for
# GL binaries only (every other sanitizer check stays on).
set(FACESLING_GL_SANITIZER_ENV "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
set_tests_properties(engine_gfx_tests PROPERTIES LABELS engine_gfx_tests TIMEOUT 300
                     ENVIRONMENT "${FACESLING_GL_SANITIZER_ENV}" RESOURCE_LOCK virtual_display)
