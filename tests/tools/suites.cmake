# The asset baker's tests: reproducible output, every file present, models, layout,
# sprites and sounds readable and as the game expects them.
if(TARGET asset_baker_lib)
  facesling_test_suite(tools_tests DIRS tools LIBS asset_baker_lib engine_audio)
endif()
