# Packs assets that the page fetches later (cmake -P): writes OUT_DATA, the files' bytes
# one after another (emscripten's file packager lays them out), and OUT_INDEX, where
# each file lies in it: {"size": N, "files": [{"path", "start", "end"}, ...]}, paths
# relative to the assets folder. Wants PACKAGER, ASSETS_DIR, FILES (relative paths,
# '|'-separated), OUT_DATA and OUT_INDEX.
cmake_minimum_required(VERSION 3.21)
foreach(var IN ITEMS PACKAGER ASSETS_DIR FILES OUT_DATA OUT_INDEX)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "WebAssetPack.cmake needs -D${var}=...")
  endif()
endforeach()

string(REPLACE "|" ";" FILES "${FILES}")
get_filename_component(out_dir ${OUT_DATA} DIRECTORY)
file(MAKE_DIRECTORY ${out_dir})
set(loader ${OUT_DATA}.loader.js)
set(args)
foreach(f IN LISTS FILES)
  list(APPEND args "${ASSETS_DIR}/${f}@/${f}")
endforeach()
execute_process(
  COMMAND ${PACKAGER} ${OUT_DATA} --preload ${args} --js-output=${loader} --separate-metadata
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "The file packager could not pack ${OUT_DATA}")
endif()

# The packager's own loader is not used: the game fetches and checks the pack itself.
file(READ ${loader}.metadata meta)
file(REMOVE ${loader} ${loader}.metadata)
string(JSON size GET "${meta}" remote_package_size)
string(JSON count LENGTH "${meta}" files)
set(index "{\"size\": ${size}, \"files\": [")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${meta}" files ${i} filename)
  string(JSON start GET "${meta}" files ${i} start)
  string(JSON end GET "${meta}" files ${i} end)
  string(REGEX REPLACE "^/" "" name "${name}")
  if(i GREATER 0)
    string(APPEND index ",")
  endif()
  string(APPEND index "\n  {\"path\": \"${name}\", \"start\": ${start}, \"end\": ${end}}")
endforeach()
string(APPEND index "\n]}\n")
file(WRITE ${OUT_INDEX} "${index}")
