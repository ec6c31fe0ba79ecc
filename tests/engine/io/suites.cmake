facesling_test_suite(engine_io_tests
  DIRS engine/io engine/input
  LIBS engine_io)
