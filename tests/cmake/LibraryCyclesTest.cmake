cmake_minimum_required(VERSION 3.25)
# Run by ctest in script mode (see CMakeLists.txt). Fails with the first case that goes wrong.
include("${VELKOR_SOURCE_DIR}/cmake/LibraryCycles.cmake")

set(failures 0)
macro(expect what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(SEND_ERROR "${what}: got \"${actual}\", expected \"${expected}\"")
    math(EXPR failures "${failures} + 1")
  endif()
endmacro()

# Cases of the search: "node:to,to" entries, then the expected cycle ("" for none).
function(search_case name graph expected)
  set(nodes "")
  foreach(entry IN LISTS graph)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 node)
    list(APPEND nodes "${node}")
    set(velkor_edges_${node} "")
    list(LENGTH parts count)
    if(count GREATER 1)
      list(GET parts 1 targets)
      string(REPLACE "," ";" velkor_edges_${node} "${targets}")
    endif()
  endforeach()
  velkor_find_cycle(found ${nodes})
  expect("${name}" "${found}" "${expected}")
  set(failures ${failures} PARENT_SCOPE)
endfunction()

search_case("empty graph" "" "")
search_case("chain" "a:b;b:c;c" "")
search_case("diamond" "a:b,c;b:d;c:d;d" "")
search_case("edges to names outside the graph" "a:b,Qt6::Core;b:pthread" "")
search_case("two libraries linking each other" "a:b;b:a" "a -> b -> a")
search_case("self link" "a:a" "a -> a")
search_case("three-library cycle below a library on no cycle" "top:x;x:y;y:z;z:x" "x -> y -> z -> x")
search_case("cycle beside an acyclic part" "a:b;b;c:d;d:e;e:c,b" "c -> d -> e -> c")
search_case("cycle reached through a long detour" "a:b;b:c;c:d;d:e;e:b" "b -> c -> d -> e -> b")

# Whole configurations: libraries in subfolders linking each other through their link lists.
function(configure_case name layout expect_failure expected_text)
  set(dir "${WORK_DIR}/${name}")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}/src")
  file(WRITE "${dir}/src/CMakeLists.txt"
       "cmake_minimum_required(VERSION 3.25)\nproject(fixture LANGUAGES C)\n"
       "include(\"${VELKOR_SOURCE_DIR}/cmake/LibraryCycles.cmake\")\n"
       "find_package(Threads REQUIRED)\n"
       "file(WRITE \"\${CMAKE_BINARY_DIR}/one.c\" \"int one(void) { return 1; }\\n\")\n"
       "${layout}\n"
       "velkor_check_library_cycles()\n")
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${dir}/src" -B "${dir}/build" -G "${GENERATOR}"
                          "-DCMAKE_C_COMPILER=${C_COMPILER}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(result EQUAL 0)
    set(failed FALSE)
  else()
    set(failed TRUE)
  endif()
  expect("${name}: configuration failed" "${failed}" "${expect_failure}")
  if(expected_text)
    string(FIND "${out}${err}" "${expected_text}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "${name}: output lacks \"${expected_text}\":\n${out}${err}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()


set(acyclic [=[
add_library(base STATIC "${CMAKE_BINARY_DIR}/one.c")
target_link_libraries(base PUBLIC Threads::Threads m)
add_library(fixture::base ALIAS base)
add_library(middle STATIC "${CMAKE_BINARY_DIR}/one.c")
target_link_libraries(middle PRIVATE fixture::base)
add_library(headers INTERFACE)
target_link_libraries(headers INTERFACE base)
add_library(top STATIC "${CMAKE_BINARY_DIR}/one.c")
target_link_libraries(top PUBLIC middle headers base)
add_executable(program "${CMAKE_BINARY_DIR}/one.c")
target_link_libraries(program PRIVATE top)
]=])
configure_case(acyclic "${acyclic}" FALSE "")

# The cycle closes in a subfolder, through an alias and a private link.
set(cyclic [=[
add_library(store STATIC "${CMAKE_BINARY_DIR}/one.c")
add_library(fixture::store ALIAS store)
add_library(accounts STATIC "${CMAKE_BINARY_DIR}/one.c")
target_link_libraries(accounts PUBLIC fixture::store)
file(WRITE "${CMAKE_SOURCE_DIR}/wallet/CMakeLists.txt" "
add_library(wallet STATIC \"${CMAKE_BINARY_DIR}/one.c\")
target_link_libraries(wallet PUBLIC accounts)
target_link_libraries(store PRIVATE wallet)
")
add_subdirectory(wallet)
]=])
configure_case(cyclic "${cyclic}" TRUE "Library cycle: accounts -> store -> wallet -> accounts")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the library cycle check failed")
endif()
message(STATUS "library cycle check: all cases passed")
