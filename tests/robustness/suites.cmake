# Robustness: inputs the fuzzers found (kept as regression cases), crash-safe saves,
# replay determinism, and the long soak run of the real game (its own test, labelled
# "soak", so a quick local run can leave it out with ctest -LE soak).
set(robustness_defs
  FACESLING_EXE="$<TARGET_FILE:facesling>"
  FACESLING_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
  FACESLING_RUN_WITH_DISPLAY="${PROJECT_SOURCE_DIR}/tests/engine/gfx/run_with_display.sh"
  FACESLING_FUZZ_CORPUS_DIR="${CMAKE_CURRENT_LIST_DIR}/../fuzz/corpus")

facesling_test_suite(robustness_tests
  DIRS robustness/fuzz_regressions robustness/saves robustness/determinism
       robustness/bad_inputs
  LIBS game_app)
target_compile_definitions(robustness_tests PRIVATE ${robustness_defs})
add_dependencies(robustness_tests facesling)

file(GLOB soak_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/soak/*.cpp)
add_executable(soak_tests ${soak_sources})
target_link_libraries(soak_tests PRIVATE game_app GTest::gtest GTest::gtest_main)
target_include_directories(soak_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(soak_tests PRIVATE ${robustness_defs})
# Sanitizer builds run it too, with fewer frames (FACESLING_SOAK_FRAMES).
if(FACESLING_SANITIZE)
  set(soak_env "FACESLING_SOAK_FRAMES=100000")
else()
  set(soak_env "FACESLING_SOAK_FRAMES=1000000")
endif()
add_test(NAME soak.RandomBotMillionFrames COMMAND soak_tests)
set_tests_properties(soak.RandomBotMillionFrames PROPERTIES LABELS soak TIMEOUT 1800
                     ENVIRONMENT "${soak_env}")
