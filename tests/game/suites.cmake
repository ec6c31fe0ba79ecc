# The game's logic, headless: flow, input, judging and the helpers they share.
facesling_test_suite(game_tests DIRS game LIBS game_logic)

# The game's folders stay layers: an include that points up is a manager's or has its
# reason written beside the layer list.
add_test(NAME GameLayers.IncludesPointDownTheLayers
         COMMAND python3 ${PROJECT_SOURCE_DIR}/scripts/folder_graph.py --check)

# The app's own pieces (the page's arguments) are tested with the logic.
target_link_libraries(game_tests PRIVATE game_app)
