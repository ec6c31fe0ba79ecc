# Robustness: inputs the fuzzers found (kept as regression cases), crash-safe saves,
# replay determinism and the long soak run of the real game. The soak case carries
# the "soak" label so a quick local run can leave it out (ctest -LE soak).
if(TARGET game_app)
  facesling_test_suite(robustness_tests DIRS robustness LIBS game_app)
  if(TARGET robustness_tests AND TARGET facesling)
    target_compile_definitions(robustness_tests PRIVATE
      FACESLING_EXE="$<TARGET_FILE:facesling>"
      FACESLING_FUZZ_CORPUS_DIR="${CMAKE_CURRENT_LIST_DIR}/../fuzz/corpus")
    add_dependencies(robustness_tests facesling)
  endif()
endif()
