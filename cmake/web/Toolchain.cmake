# The web build: emscripten's own toolchain file, found through the installed emcc.
if(NOT DEFINED TESSERA_EMSCRIPTEN_ROOT)
  execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE _root OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0 OR NOT EXISTS "${_root}/cmake/Modules/Platform/Emscripten.cmake")
    message(FATAL_ERROR "emscripten not found (em-config); scripts/web installs it")
  endif()
  set(TESSERA_EMSCRIPTEN_ROOT "${_root}" CACHE PATH "emscripten's root folder")
endif()
include("${TESSERA_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
# emscripten's JS optimizer needs Debian's node modules (acorn), which a node from elsewhere does not search.
if(EXISTS /usr/share/nodejs/acorn)
  set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs CACHE STRING "")
  set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs CACHE STRING "")
endif()
