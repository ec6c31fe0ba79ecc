# Writes OUT_DIR/sw.js from SOURCE with @FACESLING_CACHE@ set to a name made from the
# hash of every file the service worker caches, so each new build gets its own cache,
# and @FACESLING_PACK_FILES@ to the later packs it keeps too (PACK_FILES, '|'-separated
# paths in OUT_DIR).
string(REPLACE "|" ";" PACK_FILES "${PACK_FILES}")
set(hashed "")
set(built facesling.js facesling.wasm facesling.data ${PACK_FILES})
foreach(f IN LISTS built)
  file(SHA256 ${OUT_DIR}/${f} h)
  string(APPEND hashed ${h})
endforeach()
foreach(f IN ITEMS index.html style.css shell.js manifest.webmanifest)
  file(SHA256 ${SHELL_DIR}/${f} h)
  string(APPEND hashed ${h})
endforeach()
string(SHA256 combined "${hashed}")
string(SUBSTRING ${combined} 0 16 FACESLING_CACHE)
set(FACESLING_CACHE "facesling-${FACESLING_CACHE}")
set(FACESLING_PACK_FILES "")
foreach(f IN LISTS PACK_FILES)
  string(APPEND FACESLING_PACK_FILES " '${f}',")
endforeach()
configure_file(${SOURCE} ${OUT_DIR}/sw.js @ONLY)
