cmake_minimum_required(VERSION 3.25)
# Run by ctest in script mode (see CMakeLists.txt): the include cycle search on small trees of
# files written here. Fails with every case that goes wrong.
include("${VELKOR_SOURCE_DIR}/cmake/IncludeCycles.cmake")

set(failures 0)

# Writes the files of one case below WORK_DIR/<name>: "path=text" entries, "\n" in the text for
# a new line.
function(write_tree name entries)
  set(root "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${root}")
  foreach(entry IN LISTS entries)
    string(FIND "${entry}" "=" at)
    string(SUBSTRING "${entry}" 0 ${at} path)
    math(EXPR after "${at} + 1")
    string(SUBSTRING "${entry}" ${after} -1 text)
    string(REPLACE "\\n" "\n" text "${text}")
    file(WRITE "${root}/${path}" "${text}\n")
  endforeach()
endfunction()

# One case: the tree's files, the libraries as "library:file,file" entries (paths below the case's
# root) with "library>allowed,allowed" entries for the includes let pass, and the expected answer
# (its first line is the cycle, "" for none) and a text the answer must hold.
function(search_case name entries libraries expected_cycle expected_text)
  write_tree("${name}" "${entries}")
  set(root "${WORK_DIR}/${name}")
  set(names "")
  foreach(entry IN LISTS libraries)
    if(entry MATCHES "^([^>:]+)>(.*)$")
      string(REPLACE "," ";" velkor_allowed_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
      continue()
    endif()
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 library)
    list(GET parts 1 files)
    string(REPLACE "," ";" files "${files}")
    list(APPEND names ${library})
    set(velkor_sources_${library} "")
    foreach(file IN LISTS files)
      list(APPEND velkor_sources_${library} "${root}/${file}")
    endforeach()
  endforeach()
  velkor_find_include_cycle(found "${root}" ${names})
  string(REGEX REPLACE "\n.*$" "" cycle "${found}")
  if(NOT "${cycle}" STREQUAL "${expected_cycle}")
    message(SEND_ERROR "${name}: got \"${found}\", expected the cycle \"${expected_cycle}\"")
    math(EXPR failures "${failures} + 1")
  elseif(expected_text)
    string(FIND "${found}" "${expected_text}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "${name}: \"${found}\" lacks \"${expected_text}\"")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

search_case("one way"
  "a/A.cpp=#include \"a/A.h\"\\n#include \"b/B.h\";a/A.h=#pragma once;b/B.h=#pragma once\\n#include <vector>"
  "la:a/A.cpp,a/A.h;lb:b/B.h" "" "")
search_case("two libraries' headers including each other"
  "a/A.h=#include \"b/B.h\";b/B.h=#pragma once;b/B.cpp=#include \"b/B.h\"\\n  #  include \"a/A.h\""
  "la:a/A.h;lb:b/B.h,b/B.cpp" "la -> lb -> la" "lb -> la: b/B.cpp includes a/A.h")
search_case("an include beside the file, by a relative path"
  "a/A.h=#include \"../b/B.h\";b/B.h=#include \"C.h\";b/C.h=#include \"a/A.h\""
  "la:a/A.h;lb:b/B.h;lc:b/C.h" "la -> lb -> lc -> la" "lb -> lc: b/B.h includes C.h")
search_case("a header beside the file wins over one of the same name below the root"
  "a/A.h=#include \"B.h\";a/B.h=#pragma once;B.h=#include \"a/A.h\""
  "la:a/A.h,a/B.h;lb:B.h" "" "")
search_case("headers of no library and commented includes are not followed"
  "a/A.h=#include \"gen/Out.h\"\\n// #include \"b/B.h\"\\n#include <b/B.h>;b/B.h=#include \"a/A.h\""
  "la:a/A.h;lb:b/B.h" "" "")
search_case("an include let pass breaks the cycle"
  "a/A.cpp=#include \"b/B.h\";b/B.h=#include \"a/A.h\";a/A.h=#pragma once"
  "la:a/A.cpp,a/A.h;lb:b/B.h;lb>la" "" "")
search_case("an include let pass leaves another cycle"
  "a/A.cpp=#include \"b/B.h\";b/B.h=#include \"a/A.h\"\\n#include \"c/C.h\";a/A.h=#pragma once;c/C.h=#include \"b/B.h\""
  "la:a/A.cpp,a/A.h;lb:b/B.h;lc:c/C.h;lb>la" "lb -> lc -> lb" "lc -> lb: c/C.h includes b/B.h")
search_case("a file that is gone is passed over"
  "a/A.h=#include \"b/B.h\";b/B.h=#pragma once"
  "la:a/A.h,a/Gone.h;lb:b/B.h,b/Gone.cpp" "" "")

# The script as ctest runs it over the tree: a list that a configuration wrote, failing on a cycle.
function(script_case name entries list_text expect_failure expected_text)
  write_tree("${name}" "${entries}")
  set(root "${WORK_DIR}/${name}")
  string(REPLACE "@ROOT@" "${root}" list_text "${list_text}")
  file(WRITE "${root}/library-sources.cmake" "${list_text}")
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DVELKOR_LIBRARY_SOURCES=${root}/library-sources.cmake"
                          -P "${VELKOR_SOURCE_DIR}/cmake/IncludeCycles.cmake"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(result EQUAL 0)
    set(failed FALSE)
  else()
    set(failed TRUE)
  endif()
  if(NOT failed STREQUAL expect_failure)
    message(SEND_ERROR "${name}: failed ${failed}, expected ${expect_failure}:\n${out}${err}")
    math(EXPR failures "${failures} + 1")
  endif()
  string(FIND "${out}${err}" "${expected_text}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${name}: output lacks \"${expected_text}\":\n${out}${err}")
    math(EXPR failures "${failures} + 1")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

set(list [=[
set(velkor_include_root "@ROOT@")
set(velkor_libraries la lb)
set(velkor_sources_la "@ROOT@/a/A.h")
set(velkor_allowed_la "")
set(velkor_sources_lb "@ROOT@/b/B.h")
set(velkor_allowed_lb "")
]=])
script_case("script on a cycle" "a/A.h=#include \"b/B.h\";b/B.h=#include \"a/A.h\"" "${list}" TRUE
            "Include cycle: la -> lb -> la")
script_case("script without one" "a/A.h=#include \"b/B.h\";b/B.h=#pragma once" "${list}" FALSE
            "No include cycle among 2 libraries")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include cycle case(s) failed")
endif()
