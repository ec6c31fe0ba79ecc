# The game's logic, headless: flow, input, judging and the helpers they share.
facesling_test_suite(game_tests DIRS game LIBS game_logic)
