# Its own executable: it replaces the global operator new to count allocations,
# which must not leak into the other suites.
facesling_test_suite(engine_alloc_tests
  DIRS engine/alloc
  LIBS engine_core)
