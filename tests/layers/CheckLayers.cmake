# Fails when a source includes a folder that lies above it. Each line of the table: a folder, then the
# include prefixes its files may not use. Run with -DROOT=<source tree>.
set(_table
  "engine|game/,sdk/,tools/"
  "sdk|game/,tools/"
  "game/progress|game/app/,game/ui/,game/puzzle/,game/ads/,game/social/,game/editor/,game/level/"
  "game/level|game/app/,game/ui/,game/puzzle/,game/ads/,game/social/,game/editor/"
  "game/puzzle|game/app/,game/ui/,game/ads/,game/social/,game/editor/,game/level/"
  "game/ui|game/app/,game/editor/"
  "game/ads|game/app/,game/editor/"
  "game/social|game/app/,game/editor/"
  "game/editor|game/app/")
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
if(_faults)
  message(FATAL_ERROR "Includes that point up the layers:${_faults}")
endif()
message(STATUS "Every folder includes only what lies below it")
