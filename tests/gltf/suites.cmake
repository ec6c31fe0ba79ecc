# glTF checks run by Node (packages: npm ci in tests/gltf; ./check installs them): the
# official validator over every shipped model, and the importer's fixtures written
# again by their independent writer and compared byte for byte. Without the packages a
# local run reports them skipped; under CI they fail. Once is enough: not under the
# sanitizers, which do not reach Node.
if(NOT FACESLING_SANITIZE)
  find_program(FACESLING_NODE node)
  if(NOT FACESLING_NODE)
    message(STATUS "glTF validator tests left out: no node")
  else()
    add_test(NAME gltf.ShippedModelsPassTheValidator
             COMMAND ${FACESLING_NODE} validate_models.mjs ${PROJECT_SOURCE_DIR}/assets
             WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
    add_test(NAME gltf.FixturesAreWhatTheirWriterMakes
             COMMAND ${FACESLING_NODE} make_fixtures.mjs --check
                     ${PROJECT_SOURCE_DIR}/tests/data/io/gltf
             WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
    set_tests_properties(gltf.ShippedModelsPassTheValidator gltf.FixturesAreWhatTheirWriterMakes
                         PROPERTIES LABELS gltf SKIP_RETURN_CODE 77 TIMEOUT 300)
  endif()
endif()
