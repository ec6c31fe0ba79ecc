# UI and audio component tests: headless, no GPU or sound device.
facesling_test_suite(engine_ui_tests DIRS engine/ui LIBS engine_ui)
facesling_test_suite(engine_audio_tests DIRS engine/audio LIBS engine_audio)
