# Fails when a source includes a folder that lies above it. Each line of the table: a folder, then the
# include prefixes its files may not use. Run with -DROOT=<source tree>.
set(_table
  "engine|game/,sdk/,tools/"
  "sdk|game/,tools/"
  "game/rules|game/progress/,game/level/,game/puzzle/,game/flow/,game/ui/,game/ads/,game/social/,game/editor/,game/app/,tools/"
  "game/progress|game/app/,game/ui/,game/puzzle/,game/flow/,game/ads/,game/social/,game/editor/,game/level/,tools/"
  "game/level|game/app/,game/ui/,game/puzzle/,game/flow/,game/ads/,game/social/,game/editor/,tools/"
  "game/puzzle|game/app/,game/ui/,game/flow/,game/ads/,game/social/,game/editor/,game/level/,tools/"
  "game/flow|game/puzzle/,game/ui/,game/ads/,game/social/,game/editor/,game/app/,tools/"
  "game/ads|game/ui/,game/social/,game/editor/,game/app/,game/puzzle/,tools/"
  "game/social|game/ui/,game/editor/,game/app/,game/puzzle/,tools/"
  "game/ui|game/app/,game/editor/,tools/"
  "game/editor|game/app/,game/ui/,game/ads/,game/social/,tools/"
  "game/app|tools/")
set(_faults "")
foreach(_row ${_table})
  string(REPLACE "|" ";" _parts "${_row}")
  string(REPLACE "," ";" _parts "${_parts}")
  list(GET _parts 0 _folder)
  list(SUBLIST _parts 1 -1 _forbidden)
  file(GLOB_RECURSE _files ${ROOT}/${_folder}/*.h ${ROOT}/${_folder}/*.cpp)
  foreach(_file ${_files})
    file(STRINGS ${_file} _includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(_line ${_includes})
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" _path "${_line}")
      foreach(_prefix ${_forbidden})
        string(FIND "${_path}" "${_prefix}" _at)
        if(_at EQUAL 0)
          file(RELATIVE_PATH _rel ${ROOT} ${_file})
          string(APPEND _faults "\n  ${_rel} includes ${_path}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
# With -DEXPECT="a/File.h;b/File.cpp" (a planted tree) every one of those files must be found at fault.
if(DEFINED EXPECT)
  foreach(_file ${EXPECT})
    string(FIND "${_faults}" "\n  ${_file} includes" _at)
    if(_at EQUAL -1)
      message(FATAL_ERROR "The planted include of ${_file} went unnoticed; found:${_faults}")
    endif()
  endforeach()
  message(STATUS "Every planted include was found")
  return()
endif()
if(_faults)
  message(FATAL_ERROR "Includes that point up the layers:${_faults}")
endif()
message(STATUS "Every folder includes only what lies below it")
