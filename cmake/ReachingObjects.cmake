# Keeps, of a build's object files, those whose translation unit can see a given header: a file
# that no chain of quoted includes leads to it from cannot use what it declares. The thread-safety
# check uses it to read only the files that can see a lock annotation.
#
#   cmake -DROOT=<source root> -DBUILD=<build folder> -DMARKER=<header below src/>
#         -DOBJECTS="<object> <object> ..." -DOUTPUT=<file> -P cmake/ReachingObjects.cmake
#
# Objects are named as the build names them (relative to BUILD). A unity batch is kept when one of
# the files it holds reaches the header. An object whose source does not exist yet is generated
# code (moc output, protocol buffers) and is left out: it holds no lock of ours, and the headers it
# reads are read again with the files that own them. OUTPUT gets the kept objects, one a line.

cmake_minimum_required(VERSION 3.25)
foreach(required ROOT BUILD MARKER OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "ReachingObjects.cmake: ${required} not set")
  endif()
endforeach()

# Every file of the tree and the files it includes (beside itself first, then below src/).
file(GLOB_RECURSE files "${ROOT}/src/*.h" "${ROOT}/src/*.hpp" "${ROOT}/src/*.cpp")
foreach(path IN LISTS files)
  get_filename_component(dir "${path}" DIRECTORY)
  file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  set(resolved "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
    foreach(base IN ITEMS "${dir}" "${ROOT}/src")
      get_filename_component(candidate "${included}" ABSOLUTE BASE_DIR "${base}")
      if(EXISTS "${candidate}")
        list(APPEND resolved "${candidate}")
        break()
      endif()
    endforeach()
  endforeach()
  set("includes_${path}" "${resolved}")
endforeach()

# The files that reach the header, found by adding includers until none is added.
set("reaches_${ROOT}/src/${MARKER}" TRUE)
set(added TRUE)
while(added)
  set(added FALSE)
  foreach(path IN LISTS files)
    if(DEFINED "reaches_${path}")
      continue()
    endif()
    foreach(included IN LISTS "includes_${path}")
      if(DEFINED "reaches_${included}")
        set("reaches_${path}" TRUE)
        set(added TRUE)
        break()
      endif()
    endforeach()
  endforeach()
endwhile()

separate_arguments(objects UNIX_COMMAND "${OBJECTS}")
set(kept "")
foreach(object IN LISTS objects)
  if(NOT object MATCHES "^(.*)/CMakeFiles/[^/]+\\.dir/(.*)\\.o$")
    continue()
  endif()
  set(source_dir "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  set(sources "")
  if(name MATCHES "^Unity/")
    string(REGEX REPLACE "\\.o$" "" batch "${BUILD}/${object}")
    if(EXISTS "${batch}")
      file(STRINGS "${batch}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
      foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" source "${line}")
        list(APPEND sources "${source}")
      endforeach()
    endif()
  else()
    string(REPLACE "__/" "../" relative "${name}")
    get_filename_component(source "${ROOT}/${source_dir}/${relative}" ABSOLUTE)
    list(APPEND sources "${source}")
  endif()
  foreach(source IN LISTS sources)
    if(DEFINED "reaches_${source}")
      string(APPEND kept "${object}\n")
      break()
    endif()
  endforeach()
endforeach()
file(WRITE "${OUTPUT}" "${kept}")
