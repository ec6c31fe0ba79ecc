# Browser tests of the web build (tests/web/*.test.js): Debian chromium driven by
# playwright-core, on the page served from 127.0.0.1. Registered when node, chromium,
# the installed playwright-core (npm ci here) and a web build (cmake --preset web) are
# all present; ./check sets all of them up. One run of them is enough: not under the
# sanitizers, which do not reach the page.
# The development server (web/serve.py) needs no web build: its own test, in Python.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND AND NOT FACESLING_SANITIZE)
  add_test(NAME web.DevServerServesOnlyFilesInsideAndSurvivesAnyRequest
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/serve_test.py)
  set_tests_properties(web.DevServerServesOnlyFilesInsideAndSurvivesAnyRequest PROPERTIES
                       LABELS web_server TIMEOUT 300)
endif()

if(NOT FACESLING_SANITIZE)
  find_program(FACESLING_NODE node)
  find_program(FACESLING_CHROMIUM NAMES chromium chromium-browser)
  set(FACESLING_WEB_BUILD_DIR ${PROJECT_SOURCE_DIR}/build/web CACHE PATH
      "The web build the browser tests open")
  set(web_missing "")
  if(NOT FACESLING_NODE)
    set(web_missing "node")
  elseif(NOT FACESLING_CHROMIUM)
    set(web_missing "chromium")
  elseif(NOT EXISTS ${CMAKE_CURRENT_LIST_DIR}/node_modules/playwright-core)
    set(web_missing "playwright-core (npm ci in tests/web)")
  elseif(NOT EXISTS ${FACESLING_WEB_BUILD_DIR}/facesling.js)
    set(web_missing "web build in ${FACESLING_WEB_BUILD_DIR}")
  endif()
  if(web_missing)
    message(STATUS "Browser tests left out: no ${web_missing}")
  else()
    file(GLOB web_test_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_LIST_DIR}
         ${CMAKE_CURRENT_LIST_DIR}/*.test.js)
    add_test(NAME web_browser_tests
             COMMAND ${FACESLING_NODE} --test --test-concurrency=1 ${web_test_files}
             WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
    # The replay test records its touch stream with this build's native executable.
    set(web_env "FACESLING_WEB_BUILD=${FACESLING_WEB_BUILD_DIR}"
                "FACESLING_CHROMIUM=${FACESLING_CHROMIUM}"
                "FACESLING_NATIVE_EXE=$<TARGET_FILE:facesling>")
    set_tests_properties(web_browser_tests PROPERTIES
      LABELS web_browser_tests TIMEOUT 900 PROCESSORS 4 ENVIRONMENT "${web_env}")
  endif()
endif()
