# The libraries of the web build: static emscripten builds from cmake/web/deps.sh, under one prefix.
# The targets carry the names the desktop build finds, so that the modules link them unchanged.
if(NOT TESSERA_WEB_DEPS OR NOT EXISTS "${TESSERA_WEB_DEPS}/.complete")
  message(FATAL_ERROR "TESSERA_WEB_DEPS must name a prefix built by cmake/web/deps.sh (scripts/web does both)")
endif()
set(_p "${TESSERA_WEB_DEPS}")
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)
# C++ exceptions carry the parse errors of layouts, saves and online answers, as on the desktop. "wasm"
# catches them in the module itself (chromium 95, firefox 100, safari 15.2 and later); "js" is
# emscripten's older way, a JS wrapper around every call that may unwind: a module 7 % larger, for
# browsers without wasm exceptions. The start-up timed the same with either (bench/web/startup.mjs).
set(TESSERA_WEB_EXCEPTION_MODE wasm CACHE STRING "How the page catches C++ exceptions: wasm or js")
set_property(CACHE TESSERA_WEB_EXCEPTION_MODE PROPERTY STRINGS wasm js)
if(TESSERA_WEB_EXCEPTION_MODE STREQUAL "wasm")
  add_compile_options(-fwasm-exceptions)
  add_link_options(-fwasm-exceptions)
elseif(TESSERA_WEB_EXCEPTION_MODE STREQUAL "js")
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
else()
  message(FATAL_ERROR "TESSERA_WEB_EXCEPTION_MODE is wasm or js, not '${TESSERA_WEB_EXCEPTION_MODE}'")
endif()

function(_tessera_web_lib target)
  cmake_parse_arguments(L "" "" "LIBS;DEPS;DEFS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(_files "")
  foreach(_l ${L_LIBS})
    list(APPEND _files "${_p}/lib/${_l}")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_p}/include;${_p}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${_files};${L_DEPS}"
    INTERFACE_COMPILE_DEFINITIONS "${L_DEFS}")
endfunction()

_tessera_web_lib(SDL2::SDL2 LIBS libSDL2.a)
_tessera_web_lib(SDL2_image::SDL2_image LIBS libSDL2_image.a DEPS SDL2::SDL2)
_tessera_web_lib(freetype_web LIBS libfreetype.a)
_tessera_web_lib(SDL2_ttf::SDL2_ttf LIBS libSDL2_ttf.a DEPS "SDL2::SDL2;freetype_web")
_tessera_web_lib(SDL2_mixer::SDL2_mixer LIBS libSDL2_mixer.a DEPS SDL2::SDL2)
_tessera_web_lib(SQLite::SQLite3 LIBS libsqlite3.a)
_tessera_web_lib(fmt_web LIBS libfmt.a)
_tessera_web_lib(spdlog::spdlog LIBS libspdlog.a DEPS fmt_web DEFS "SPDLOG_COMPILED_LIB;SPDLOG_FMT_EXTERNAL")
_tessera_web_lib(nlohmann_json::nlohmann_json)
# The page fetches through the browser (engine/net's fetch client): no libcurl.
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
set_target_properties(CURL::libcurl PROPERTIES INTERFACE_LINK_OPTIONS "-sFETCH=1")
# The game asks OpenSSL only for MD5 (the cache names of promotion pictures): a small digest of ours.
add_library(tessera_web_md5 STATIC ${CMAKE_CURRENT_LIST_DIR}/md5/Md5Evp.cpp)
target_include_directories(tessera_web_md5 PUBLIC ${CMAKE_CURRENT_LIST_DIR}/md5)
add_library(OpenSSL::Crypto ALIAS tessera_web_md5)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# The packed assets carry the same fonts as the desktop build's (emscripten's search looks only inside its
# own roots, so these are found here first).
set(_font_dirs /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF /usr/share/fonts/truetype/roboto/hinted
  /usr/share/fonts/truetype/dejavu)
find_file(TESSERA_FONT_REGULAR Roboto-Regular.ttf DejaVuSans.ttf PATHS ${_font_dirs} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(TESSERA_FONT_BOLD Roboto-Bold.ttf DejaVuSans-Bold.ttf PATHS ${_font_dirs} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
