facesling_test_suite(engine_io_tests
  DIRS engine/io engine/input
  LIBS engine_io engine_ui)
# The media fixtures encode PNGs with stb_image_write.
target_include_directories(engine_io_tests SYSTEM PRIVATE ${FACESLING_STB_INCLUDE_DIR})
