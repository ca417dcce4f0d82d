# Writes a Ninja file that has clang read (-fsyntax-only) the main build's translation units under
# src/ that can see a given header, each with the flags the main build compiles it with (taken
# from that build's compile_commands.json) and the extra flags given. A unity batch is read as the
# main build compiles it, so the headers its files share are parsed once. Each unit is a step of
# its own with a stamp and the headers it read as dependencies, so a second run reads only what
# changed. The generated code (moc output, protocol buffers) comes from the main build.
#
#   cmake -DROOT=<source root> -DBUILD=<main build folder> -DOUT=<folder of the checks>
#         -DCOMPILER=<clang++> -DFLAGS="<extra flags>" [-DMARKER=<header below src/>]
#         -P cmake/ThreadSafetyChecks.cmake
#
# Without MARKER every unit under src/ is read. A unit none of whose files a chain of quoted
# includes (beside the including file first, then below src/) leads to MARKER from cannot use what
# it declares and is left out, and so is generated code, which holds no lock of ours. OUT gets
# build.ninja, count.txt (the units to read) and targets.txt (the main build's targets whose
# generated headers they read).

cmake_minimum_required(VERSION 3.25)
foreach(required ROOT BUILD OUT COMPILER)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "ThreadSafetyChecks.cmake: ${required} not set")
  endif()
endforeach()

file(READ "${BUILD}/compile_commands.json" commands)
string(JSON count LENGTH "${commands}")

# The translation units under src/, each with its command and the files of ours it holds (a unity
# batch holds several, which share their target's flags).
set(units "")
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON command GET "${commands}" ${i} command)
    string(JSON directory GET "${commands}" ${i} directory)
    string(JSON file GET "${commands}" ${i} file)
    if(NOT command MATCHES "^(.*) -o (src/[^ ]*/CMakeFiles/([^/ ]+)\\.dir/[^ ]+) -c [^ ]+$")
      continue()
    endif()
    set(unit "${CMAKE_MATCH_2}")
    set("head_${unit}" "${CMAKE_MATCH_1}")
    set("target_${unit}" "${CMAKE_MATCH_3}")
    set("dir_${unit}" "${directory}")
    set("file_${unit}" "${file}")
    if(file MATCHES "/Unity/unity_[^/]+$")
      file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
      set(sources "")
      foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" source "${line}")
        list(APPEND sources "${source}")
      endforeach()
    else()
      set(sources "${file}")
    endif()
    list(FILTER sources INCLUDE REGEX "^${ROOT}/src/")
    if(sources)
      list(APPEND units "${unit}")
      set("sources_${unit}" "${sources}")
    endif()
  endforeach()
endif()

if(DEFINED MARKER AND NOT MARKER STREQUAL "")
  # Every file of the tree and the files it includes.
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
  set(kept "")
  foreach(unit IN LISTS units)
    foreach(source IN LISTS "sources_${unit}")
      if(DEFINED "reaches_${source}")
        list(APPEND kept "${unit}")
        break()
      endif()
    endforeach()
  endforeach()
  set(units "${kept}")
endif()

# Ninja reads '$' as its escape, and ' ' and ':' end a path.
function(ninja_path out path)
  string(REPLACE "$" "$$" path "${path}")
  string(REPLACE " " "$ " path "${path}")
  string(REPLACE ":" "$:" path "${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

string(REPLACE "$" "$$" flags "${FLAGS}")
set(ninja "ninja_required_version = 1.5\n\n")
string(APPEND ninja "rule check\n"
  "  command = cd $dir && $compiler $args ${flags} -fsyntax-only -MD -MF $out.d -MT $out $in && : > $out\n"
  "  depfile = $out.d\n"
  "  deps = gcc\n"
  "  description = Checking $in\n\n")
string(APPEND ninja "rule precompile\n"
  "  command = cd $dir && $compiler $args -x c++-header -fpch-instantiate-templates -MD -MF $out.d -MT $out $in -o $out\n"
  "  depfile = $out.d\n"
  "  deps = gcc\n"
  "  description = Precompiling $in\n\n")

# The main build's compile command of a unit as clang's arguments: the GNU compiler and its own
# options go; definitions, include paths and flags stay.
function(clang_arguments out unit)
  set(head "${head_${unit}}")
  # The precompiled headers are in the GNU compiler's own form, which clang refuses.
  string(REGEX REPLACE " -include [^ ]*/cmake_pch\\.hxx" "" head "${head}")
  string(REPLACE " -Winvalid-pch" "" head "${head}")
  # The GNU compiler's heap options, which clang does not take.
  string(REGEX REPLACE " --param=ggc-[^ ]*" "" head "${head}")
  # Undefinitions only clear a compiler's built-in value before the definition that follows them
  # (_FORTIFY_SOURCE); the definitions move ahead of the other arguments in the precompiled form
  # below, where an undefinition left behind would undo them, and clang refuses a unit whose
  # definition its precompiled form lacks.
  string(REGEX REPLACE " -U[^ ]+" "" head "${head}")
  string(FIND "${head}" " " space)
  if(space LESS 0)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  math(EXPR from "${space} + 1")
  string(SUBSTRING "${head}" ${from} -1 args)
  set(${out} "${args}" PARENT_SCOPE)
endfunction()

# The units the main build compiles with its shared precompiled headers (the standard containers,
# JSON, the decimal and big integers, Qt's core types: velkor_src_pch) read clang's own
# precompiled form of the same headers, made once: parsing them was most of each unit's time.
# They are outside the tree, so they hold no lock annotation for the analysis to miss; the unit's
# own files and the tree's headers are still read and checked in each unit. Only the definitions
# every such unit has go into the precompiled form (clang refuses one that defines a macro a unit
# lacks; one it does not define the unit may add), with the first unit's paths and flags, which the
# main build gives all of them alike.
set(pch_header "${BUILD}/CMakeFiles/velkor_src_pch.dir/cmake_pch.hxx")
set(pch_units "")
if(EXISTS "${pch_header}")
  foreach(unit IN LISTS units)
    if(NOT head_${unit} MATCHES " -include [^ ]*/velkor_src_pch\\.dir/cmake_pch\\.hxx")
      continue()
    endif()
    clang_arguments(args "${unit}")
    string(REGEX MATCHALL " -D[^ ]+" definitions " ${args}")
    if(NOT pch_units)
      set(pch_unit "${unit}")
      set(pch_definitions "${definitions}")
    else()
      set(common "")
      foreach(definition IN LISTS pch_definitions)
        if(definition IN_LIST definitions)
          list(APPEND common "${definition}")
        endif()
      endforeach()
      set(pch_definitions "${common}")
    endif()
    list(APPEND pch_units "${unit}")
  endforeach()
endif()
set(pch "")
if(pch_units)
  clang_arguments(args "${pch_unit}")
  string(REGEX REPLACE " -D[^ ]+" "" args " ${args}")
  list(JOIN pch_definitions "" definitions)
  string(REPLACE "$" "$$" args "${definitions}${args}")
  set(pch_file "${OUT}/src_pch.hxx.pch")
  ninja_path(pch "${pch_file}")
  ninja_path(input "${pch_header}")
  string(REPLACE "$" "$$" dir "${dir_${pch_unit}}")
  # Made again when the compiler changes: clang refuses a precompiled form another version made.
  ninja_path(compiler "${COMPILER}")
  string(APPEND ninja "build ${pch}: precompile ${input} | ${compiler}\n"
    "  dir = ${dir}\n  compiler = ${COMPILER}\n  args = ${args}\n")
endif()

set(stamps "")
set(targets "")
foreach(unit IN LISTS units)
  clang_arguments(args "${unit}")
  if(args STREQUAL "")
    continue()
  endif()
  set(extra "")
  if(pch AND unit IN_LIST pch_units)
    string(APPEND args " -include-pch \"${pch_file}\"")
    set(extra " | ${pch}")
  endif()
  string(REPLACE "$" "$$" args "${args}")
  ninja_path(stamp "${OUT}/${unit}.ok")
  ninja_path(input "${file_${unit}}")
  string(REPLACE "$" "$$" dir "${dir_${unit}}")
  string(APPEND ninja "build ${stamp}: check ${input}${extra}\n"
    "  dir = ${dir}\n  compiler = ${COMPILER}\n  args = ${args}\n")
  list(APPEND stamps "${stamp}")
  list(APPEND targets "${target_${unit}}")
endforeach()
list(JOIN stamps " " all)
string(APPEND ninja "\nbuild all: phony ${all}\ndefault all\n")
list(REMOVE_DUPLICATES targets)
list(JOIN targets "\n" target_lines)
list(LENGTH stamps checked)

file(MAKE_DIRECTORY "${OUT}")
# Written only when it changed, so Ninja keeps its record of what is up to date.
set(previous "")
if(EXISTS "${OUT}/build.ninja")
  file(READ "${OUT}/build.ninja" previous)
endif()
if(NOT previous STREQUAL ninja)
  file(WRITE "${OUT}/build.ninja" "${ninja}")
endif()
file(WRITE "${OUT}/targets.txt" "${target_lines}\n")
file(WRITE "${OUT}/count.txt" "${checked}\n")
