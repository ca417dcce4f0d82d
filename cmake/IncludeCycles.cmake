# Libraries must not include each other's headers in a cycle either: two libraries that link in one
# direction can still reach back up through an inline function or a header that includes a header
# of the library above, and then neither can be built, read or tested without the other.
#
# The configuration writes each library's files into a list (velkor_write_library_sources), and
# the ctest IncludeCycles runs this file in script mode over that list, reading the files as they
# are at that moment:
#   cmake -DVELKOR_LIBRARY_SOURCES=<build>/library-sources.cmake -P cmake/IncludeCycles.cmake
# It fails with the first cycle, naming for each of its steps one file and the header it includes.

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()
include("${CMAKE_CURRENT_LIST_DIR}/LibraryCycles.cmake")

# Writes <file>, which sets velkor_include_root to <root> and, for every library defined in this
# project, velkor_sources_<library> to its C++ files and velkor_allowed_<library> to the libraries
# named by its VELKOR_INCLUDES_ABOVE property: includes the check lets pass, each one set beside
# the library with the reason it cannot go; velkor_libraries names the libraries.
function(velkor_write_library_sources file root)
  velkor_collect_targets("${CMAKE_SOURCE_DIR}" targets)
  set(text "set(velkor_include_root \"${root}\")\nset(velkor_libraries \"\")\n")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC|SHARED|MODULE|OBJECT|INTERFACE)_LIBRARY$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    set(files "")
    foreach(source IN LISTS sources)
      if(source MATCHES "\\.(h|hpp|cpp|cc)$" AND NOT source MATCHES "^\\$<")
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${dir}")
        list(APPEND files "${path}")
      endif()
    endforeach()
    get_target_property(allowed ${target} VELKOR_INCLUDES_ABOVE)
    if(NOT allowed)
      set(allowed "")
    endif()
    if(files)
      string(APPEND text "list(APPEND velkor_libraries ${target})\nset(velkor_sources_${target} \"${files}\")\n"
                         "set(velkor_allowed_${target} \"${allowed}\")\n")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT "${file}" CONTENT "${text}" @ONLY)
endfunction()

# velkor_find_include_cycle(<out-var> <include root> <libraries...>)
# Reads the files listed in velkor_sources_<library>, follows their quoted includes (beside the
# including file first, then below <include root>) to the library owning the included file (those
# named in velkor_allowed_<library> left out), and
# sets <out-var> to one cycle among the libraries, each step followed by an include that makes it
# ("a -> b -> a" then "  a -> b: a/X.cpp includes b/Y.h"), or to an empty text when there is none.
function(velkor_find_include_cycle out root)
  set(libraries ${ARGN})
  foreach(library IN LISTS libraries)
    foreach(path IN LISTS velkor_sources_${library})
      set("velkor_owner_${path}" ${library})
    endforeach()
  endforeach()
  foreach(library IN LISTS libraries)
    set(velkor_edges_${library} "")
    foreach(path IN LISTS velkor_sources_${library})
      if(NOT EXISTS "${path}")
        continue()
      endif()
      get_filename_component(dir "${path}" DIRECTORY)
      file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
      foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
        set(owner "")
        foreach(base IN ITEMS "${dir}" "${root}")
          get_filename_component(candidate "${included}" ABSOLUTE BASE_DIR "${base}")
          if(DEFINED "velkor_owner_${candidate}")
            set(owner "${velkor_owner_${candidate}}")
            break()
          endif()
        endforeach()
        if(owner AND NOT owner STREQUAL library AND NOT owner IN_LIST velkor_allowed_${library}
           AND NOT DEFINED "velkor_why_${library}_${owner}")
          list(APPEND velkor_edges_${library} ${owner})
          file(RELATIVE_PATH shown "${root}" "${path}")
          set("velkor_why_${library}_${owner}" "${shown} includes ${included}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  velkor_find_cycle(cycle ${libraries})
  if(NOT cycle)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  set(text "${cycle}")
  string(REPLACE " -> " ";" steps "${cycle}")
  list(LENGTH steps count)
  math(EXPR last "${count} - 2")
  foreach(i RANGE 0 ${last})
    math(EXPR next "${i} + 1")
    list(GET steps ${i} from)
    list(GET steps ${next} to)
    string(APPEND text "\n  ${from} -> ${to}: ${velkor_why_${from}_${to}}")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT VELKOR_LIBRARY_SOURCES)
    message(FATAL_ERROR "usage: cmake -DVELKOR_LIBRARY_SOURCES=<build>/library-sources.cmake -P IncludeCycles.cmake")
  endif()
  include("${VELKOR_LIBRARY_SOURCES}")
  velkor_find_include_cycle(cycle "${velkor_include_root}" ${velkor_libraries})
  if(cycle)
    message(FATAL_ERROR "Include cycle: ${cycle}\n"
                        "A library may not include, directly or through others, a header of a library that includes its own.")
  endif()
  list(LENGTH velkor_libraries count)
  message(STATUS "No include cycle among ${count} libraries")
endif()
