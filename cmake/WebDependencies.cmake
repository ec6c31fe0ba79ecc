# The web build's third-party libraries: header-only ones from the system packages,
# reached through a folder of symlinks so that em++ never sees the host's
# /usr/include (its libc headers would shadow emscripten's). No emscripten ports.
set(FACESLING_WEB_INCLUDE_DIR ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${FACESLING_WEB_INCLUDE_DIR})

function(facesling_web_header_link name)
  set(found "")
  foreach(root IN ITEMS /usr/include /usr/local/include)
    if(EXISTS ${root}/${name})
      set(found ${root}/${name})
      break()
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "Web build: ${name} not found under /usr/include "
                        "(scripts/install-deps.sh installs it)")
  endif()
  file(CREATE_LINK ${found} ${FACESLING_WEB_INCLUDE_DIR}/${name} SYMBOLIC)
endfunction()

foreach(header IN ITEMS fmt nlohmann stb CLI tiny_gltf.h)
  facesling_web_header_link(${header})
endforeach()

add_library(facesling_web_fmt INTERFACE)
target_include_directories(facesling_web_fmt SYSTEM INTERFACE ${FACESLING_WEB_INCLUDE_DIR})
target_compile_definitions(facesling_web_fmt INTERFACE FMT_HEADER_ONLY=1)
add_library(fmt::fmt ALIAS facesling_web_fmt)

add_library(facesling_web_json INTERFACE)
target_include_directories(facesling_web_json SYSTEM INTERFACE ${FACESLING_WEB_INCLUDE_DIR})
add_library(nlohmann_json::nlohmann_json ALIAS facesling_web_json)

add_library(facesling_web_cli11 INTERFACE)
target_include_directories(facesling_web_cli11 SYSTEM INTERFACE ${FACESLING_WEB_INCLUDE_DIR})
add_library(CLI11::CLI11 ALIAS facesling_web_cli11)

set(FACESLING_STB_INCLUDE_DIR ${FACESLING_WEB_INCLUDE_DIR}/stb CACHE PATH "" FORCE)

# Parse errors in scene files are caught, so exceptions must really be catchable: by
# WebAssembly's own exception handling, which needs no JavaScript trampoline around
# every call that may throw (a sixth smaller wasm, and faster calls).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# WebGL2 comes with emscripten's own GL library (linked by the platform's flags).
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)

# Modules that take stb through a plain include path still see it as a system header.
add_compile_options("SHELL:-isystem ${FACESLING_WEB_INCLUDE_DIR}/stb")

# emscripten's JS optimiser needs acorn, which Debian ships outside node's own path.
find_path(FACESLING_NODE_ACORN_DIR acorn/package.json
          PATHS /usr/share/nodejs /usr/lib/nodejs /usr/local/lib/node_modules NO_CMAKE_FIND_ROOT_PATH)
if(FACESLING_NODE_ACORN_DIR)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env "NODE_PATH=${FACESLING_NODE_ACORN_DIR}")
else()
  message(WARNING "node's acorn not found (Debian package node-acorn): linking may fail")
endif()
