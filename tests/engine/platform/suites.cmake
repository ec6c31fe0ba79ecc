# Platform tests. OpenAL Soft reads its configuration once per process, so each audio
# device setup runs the binary separately: a wave-file device, a silent device, and
# no device at all (a driver list naming nothing).
file(GLOB_RECURSE platform_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(engine_platform_tests ${platform_test_sources})
target_link_libraries(engine_platform_tests PRIVATE engine_platform GTest::gtest
                      GTest::gtest_main)
target_include_directories(engine_platform_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_include_directories(engine_platform_tests SYSTEM PRIVATE ${FACESLING_STB_INCLUDE_DIR})

set(wave_dir ${CMAKE_CURRENT_BINARY_DIR}/platform_audio)
file(MAKE_DIRECTORY ${wave_dir})
file(WRITE ${wave_dir}/alsoft.conf "[general]\ndrivers=wave\n[wave]\nfile=${wave_dir}/out.wav\n")
add_test(NAME engine_platform_tests.wave_device
         COMMAND engine_platform_tests --gtest_filter=WaveDevice*)
set_tests_properties(engine_platform_tests.wave_device PROPERTIES
  LABELS engine_platform_tests TIMEOUT 120
  ENVIRONMENT "ALSOFT_CONF=${wave_dir}/alsoft.conf;FACESLING_TEST_WAVE_FILE=${wave_dir}/out.wav")
add_test(NAME engine_platform_tests.silent_device
         COMMAND engine_platform_tests --gtest_filter=SilentDevice*)
set_tests_properties(engine_platform_tests.silent_device PROPERTIES
  LABELS engine_platform_tests TIMEOUT 120 ENVIRONMENT "ALSOFT_DRIVERS=null")
add_test(NAME engine_platform_tests.no_device
         COMMAND engine_platform_tests --gtest_filter=NoDevice*)
set_tests_properties(engine_platform_tests.no_device PROPERTIES
  LABELS engine_platform_tests TIMEOUT 120 ENVIRONMENT "ALSOFT_DRIVERS=no-such-driver")
add_test(NAME engine_platform_tests.headless
         COMMAND engine_platform_tests --gtest_filter=HeadlessPlatform*:FrameLoop*)
set_tests_properties(engine_platform_tests.headless PROPERTIES
  LABELS engine_platform_tests TIMEOUT 60 ENVIRONMENT "ALSOFT_DRIVERS=no-such-driver")
add_test(NAME engine_platform_tests.web_touch
         COMMAND engine_platform_tests --gtest_filter=WebTouchSource*)
set_tests_properties(engine_platform_tests.web_touch PROPERTIES
  LABELS engine_platform_tests TIMEOUT 60)
add_test(NAME engine_platform_tests.frame_pacer
         COMMAND engine_platform_tests --gtest_filter=FramePacer*)
set_tests_properties(engine_platform_tests.frame_pacer PROPERTIES
  LABELS engine_platform_tests TIMEOUT 60)
add_test(NAME engine_platform_tests.pictures
         COMMAND engine_platform_tests --gtest_filter=PictureFolder*:FramePictureQueue*)
set_tests_properties(engine_platform_tests.pictures PROPERTIES
  LABELS engine_platform_tests TIMEOUT 60)
add_test(NAME engine_platform_tests.window
         COMMAND ${PROJECT_SOURCE_DIR}/tests/engine/gfx/run_with_display.sh
                 $<TARGET_FILE:engine_platform_tests> --gtest_filter=DesktopPlatform*)
set_tests_properties(engine_platform_tests.window PROPERTIES
  LABELS engine_platform_tests TIMEOUT 120 RESOURCE_LOCK virtual_display
  ENVIRONMENT "ALSOFT_DRIVERS=null;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
