# Build conventions shared by every area of the tree.

# Adds every directory below <root> that has a CMakeLists.txt, parents before children.
function(velkor_add_all_subdirectories root)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${root}/*CMakeLists.txt")
  list(FILTER lists INCLUDE REGEX "/CMakeLists\\.txt$")
  list(SORT lists)
  foreach(list_file IN LISTS lists)
    get_filename_component(dir "${list_file}" DIRECTORY)
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${dir}")
    add_subdirectory("${dir}" "${CMAKE_BINARY_DIR}/${rel}")
  endforeach()
endfunction()

# velkor_area_library(<target> [DEPS <targets...>] [SOURCES <extra files...>]
#                     [ONLY <names...>] [EXCLUDE <names...>])
# A static library made of every .cpp/.h/.ui/.qrc file of the current directory (not its children).
# The include root is src/, so headers are included as "core/coins/Coin.h".
# ONLY keeps just the files of the named classes (file names without extension), EXCLUDE leaves
# them out: a folder whose lower layer others need without the rest makes that layer a library
# of its own.
function(velkor_area_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES;ONLY;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.ui" "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  if(ARG_ONLY OR ARG_EXCLUDE)
    set(kept "")
    foreach(src IN LISTS srcs)
      get_filename_component(name "${src}" NAME_WE)
      if(ARG_ONLY AND NOT name IN_LIST ARG_ONLY)
        continue()
      endif()
      if(name IN_LIST ARG_EXCLUDE)
        continue()
      endif()
      list(APPEND kept "${src}")
    endforeach()
    set(srcs ${kept})
  endif()
  add_library(${target} STATIC ${srcs} ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# velkor_add_gtest(<target> [GUI] SOURCES <files...> LIBS <targets...> [TIMEOUT <s>] [COST <s>]
#                  [STARTS <kinds...>] [CPU <percent>] [LENGTH <s>])
# One test executable; each test case runs in its own process with its own temporary
# home, data and temp folders (see tests/common/TempHome.cpp), headless.
# Called again with the same <target>, from any test folder, it adds that call's sources and
# libraries to the program: test programs whose cases run on the same schedule (the same options
# below) are built as one. Each program is compiled as one batch, and every batch spends about
# 2.5 s of a core on the test framework's, JSON's and Qt's templates whatever it holds; linked
# and listed once more for each program too, the small programs cost more than their cases. The
# sources of one program share a batch, so what a test file keeps to itself goes in a namespace
# of its own when another file of the program uses the same name. A file finds its folder's data
# under VELKOR_TESTS_DIR (the source tree's tests/ folder), which every program shares.
# STARTS names the nodes the cases start: monero (monerod, monero-wallet-rpc), geth, btcd (a
# BTC-like chain, btcd or the Orvelle chain, behind our Electrum front), relay (go-waku nodes).
# They become the cases' labels, for `ctest -L`. A program whose cases start nodes or have a CPU
# share ranks them first in the schedule (COST, by default from the share and the time limit, see
# below), so that no long case is left to run alone at the end.
# CPU is the percentage of a core a case keeps busy on average while it runs (mining, syncing
# wallets, crash runs). The test command runs several cases per core, since most long ones wait on
# nodes, relays and lock times; a case with a CPU share starts only while the shares of the running
# ones leave room for it within the cores (the "cpu" resource in the resource file test.sh writes), so
# the heavy ones never crowd each other out of the CPU. Plain ctest without that file ignores it.
# LENGTH is about how long the program's longest cases run, in seconds, on two cores: it ranks the
# program among those of the same share (see below).
function(velkor_add_gtest target)
  cmake_parse_arguments(ARG "GUI" "TIMEOUT;COST;CPU;LENGTH" "SOURCES;LIBS;STARTS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  set(sources)
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND sources "${source}")
  endforeach()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  # Instrumented code runs several times slower.
  if(VELKOR_SANITIZE OR VELKOR_TSAN)
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 4")
  endif()
  # Without a history of run times ctest starts the cases of the highest COST first. The longest
  # go first, by their LENGTH, else by a tenth of the time limit, so that the last to start are
  # short: the declared shares are about what the cases use, so the places for cases that start
  # nodes, not the shares, limit how many run at once, and a long case that started late ran on
  # with a few others at the end while the cores stood idle (on two cores the swaps without Monero,
  # ranked by their small shares behind every Monero program, started in the suite's last two
  # minutes and ran two more). Among equal lengths the larger share goes first.
  if((ARG_STARTS OR ARG_CPU) AND NOT ARG_COST)
    set(share 0)
    if(ARG_CPU)
      set(share ${ARG_CPU})
    endif()
    if(NOT ARG_LENGTH)
      math(EXPR ARG_LENGTH "${ARG_TIMEOUT} / 10")
    endif()
    math(EXPR ARG_COST "${ARG_LENGTH} * 100 + ${share}")
  endif()
  set(cost)
  if(ARG_COST)
    set(cost COST ${ARG_COST})
  endif()
  set(schedule_key "GUI=${ARG_GUI};TIMEOUT=${ARG_TIMEOUT};COST=${ARG_COST};CPU=${ARG_CPU};STARTS=${ARG_STARTS}")
  if(TARGET ${target})
    get_target_property(first_key ${target} VELKOR_GTEST_SCHEDULE)
    if(NOT first_key STREQUAL schedule_key)
      message(FATAL_ERROR "velkor_add_gtest(${target}) in ${CMAKE_CURRENT_SOURCE_DIR}: the program's "
                          "cases run on the schedule ${first_key}, this call asks ${schedule_key}")
    endif()
    target_sources(${target} PRIVATE ${sources})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    return()
  endif()
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES VELKOR_GTEST_SCHEDULE "${schedule_key}")
  if(ARG_GUI)
    target_link_libraries(${target} PRIVATE velkor_testmain_gui)
  else()
    target_link_libraries(${target} PRIVATE velkor_testmain_core)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  # The shared precompiled headers are attached once every test folder is added
  # (velkor_use_test_precompiled_headers).
  set_property(GLOBAL APPEND PROPERTY VELKOR_GTEST_TARGETS ${target})
  target_compile_definitions(${target} PRIVATE
    VELKOR_TESTS_DIR="${CMAKE_SOURCE_DIR}/tests"
    VELKOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Every test process runs with loopback as its only network (a wallet that opens starts its
  # relay node), and whatever it started ends with it, however it ends.
  set_target_properties(${target} PROPERTIES
    CROSSCOMPILING_EMULATOR "${CMAKE_SOURCE_DIR}/scripts/offline.sh")
  # Listing a program's tests is quick, but on a loaded machine it can take longer than the
  # default 5 s, which would fail every test of the program.
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${ARG_TIMEOUT} ${cost})
  # Labels are lists, which the discovery's property list cannot carry: they are set on the
  # discovered cases (listed in <target>_TESTS) by a file ctest reads after the discovery's.
  set(schedule)
  if(ARG_STARTS)
    string(APPEND schedule " LABELS \"${ARG_STARTS}\"")
  endif()
  # A case that starts nodes also takes one of the "nodes" places of the resource file: the test
  # command runs a set number of such cases at once, and the cases that start none (short, and
  # busy while they run) take the places left, so they run while the long cases wait on their
  # nodes instead of all at the end.
  set(resources)
  if(ARG_CPU)
    list(APPEND resources "cpu:${ARG_CPU}")
  endif()
  if(ARG_STARTS)
    list(APPEND resources "nodes:1")
  endif()
  if(resources)
    list(JOIN resources "," resources)
    string(APPEND schedule " RESOURCE_GROUPS ${resources}")
  endif()
  # Cases that start Monero's programs run with tests/chains/MoneroProcessShim.c preloaded. Not in
  # an instrumented build: there the sanitizer's runtime must come first in every instrumented
  # process, and the shim would stand before it. Nor from a build folder whose path has a space or
  # a colon, which the dynamic linker takes as separators in the list.
  if("monero" IN_LIST ARG_STARTS AND NOT VELKOR_SANITIZE AND NOT VELKOR_TSAN
     AND NOT CMAKE_BINARY_DIR MATCHES "[ :]")
    add_dependencies(${target} velkor_monero_process_shim)
    string(APPEND schedule " ENVIRONMENT_MODIFICATION"
           " \"LD_PRELOAD=path_list_prepend:${CMAKE_BINARY_DIR}/tests/chains/monero_process_shim.so\"")
  endif()
  if(schedule)
    set(file "${CMAKE_CURRENT_BINARY_DIR}/${target}_schedule.cmake")
    file(CONFIGURE OUTPUT "${file}" CONTENT
         "if(${target}_TESTS)\n  set_tests_properties(\${${target}_TESTS} PROPERTIES${schedule})\nendif()\n" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${file}")
  endif()
endfunction()

# velkor_add_benchmark(<target> SOURCES <files...> LIBS <targets...>)
function(velkor_add_benchmark target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Lets every test program made by velkor_add_gtest, and the other programs and libraries under
# tests/ that reach the test framework and Qt (the swaps' and accounts' fixtures, the swap wallets,
# the test mains), read the headers precompiled by velkor_test_pch (tests/common) instead of
# parsing them in each of its batches: those helpers read the same JSON, Qt and framework headers,
# and parsing them was most of their compile time. The compiler checks that a target's flags and
# definitions suit the precompiled form and otherwise reads the headers as usual, so a mismatch
# costs time, never a different result; a target without the framework lacks a definition its
# headers test, so the compiler would refuse the form and read all of its headers: such targets
# go without. A fuzzing build instruments some of the helpers with flags the precompiled form
# lacks, which clang refuses: there only the test programs take it.
function(velkor_use_test_precompiled_headers)
  if(NOT TARGET velkor_test_pch)
    return()
  endif()
  get_property(targets GLOBAL PROPERTY VELKOR_GTEST_TARGETS)
  if(NOT VELKOR_FUZZ)
    velkor_collect_targets("${CMAKE_SOURCE_DIR}" all)
    foreach(target IN LISTS all)
      get_target_property(type ${target} TYPE)
      get_target_property(dir ${target} SOURCE_DIR)
      if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY)$" OR NOT dir MATCHES "^${CMAKE_SOURCE_DIR}/tests/"
         OR target STREQUAL "velkor_test_pch" OR target IN_LIST targets)
        continue()
      endif()
      velkor_links_matching(${target} "^GTest::" reaches_gtest)
      velkor_links_qt(${target} reaches_qt)
      if(reaches_gtest AND reaches_qt)
        list(APPEND targets ${target})
      endif()
    endforeach()
  endif()
  foreach(target IN LISTS targets)
    target_precompile_headers(${target} REUSE_FROM velkor_test_pch)
  endforeach()
  velkor_link_shared_templates(${targets})
  velkor_cache_precompiled_users(velkor_test_pch ${targets})
endfunction()

# The same for the libraries and the program under src/, and the benchmarks, which are compiled
# with the same flags: the standard containers, JSON, the decimal and big integers and Qt's core
# types are read by most of their batches, and parsing them again in each was about a fifth of a
# batch's compile time (a third of a benchmark's). The helpers under tests/ that do not take the
# tests' precompiled headers (those without the test framework) take this one: the compiler
# accepts it at their lighter optimisation. Only targets that reach Qt (and so
# have Qt's core include path, which the listed Qt headers need) take it; the others have little
# of it to read. A fuzzing build instruments the libraries with flags the precompiled form lacks,
# which clang refuses rather than reading the headers again: it goes without.
function(velkor_use_src_precompiled_headers)
  if(VELKOR_FUZZ)
    return()
  endif()
  set(source "${CMAKE_BINARY_DIR}/src/SrcPrecompiled.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "")
  add_library(velkor_src_pch STATIC "${source}")
  # Boost and JSON are in the compiler's own include folder; their targets are not linked, so that
  # the precompiled form carries no definition that a library without them lacks.
  target_link_libraries(velkor_src_pch PRIVATE Qt6::Core)
  target_precompile_headers(velkor_src_pch PRIVATE
    <algorithm> <array> <atomic> <chrono> <functional> <future> <map> <memory> <mutex> <optional>
    <set> <string> <thread> <vector>
    <nlohmann/json.hpp>
    <boost/multiprecision/cpp_dec_float.hpp> <boost/multiprecision/cpp_int.hpp>
    <QByteArray> <QDateTime> <QDir> <QObject> <QString> <QTimer> <QUuid>
    "${CMAKE_SOURCE_DIR}/src/templates/SharedTemplates.h")
  velkor_collect_targets("${CMAKE_SOURCE_DIR}" all)
  set(users "")
  foreach(target IN LISTS all)
    get_target_property(type ${target} TYPE)
    get_target_property(dir ${target} SOURCE_DIR)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY)$" OR NOT dir MATCHES "^${CMAKE_SOURCE_DIR}/(src|bench|tests)(/|$)")
      continue()
    endif()
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    if(reused OR own)
      continue()
    endif()
    velkor_links_qt(${target} reaches_qt)
    if(reaches_qt)
      target_precompile_headers(${target} REUSE_FROM velkor_src_pch)
      list(APPEND users ${target})
    endif()
  endforeach()
  velkor_link_shared_templates(${users})
  velkor_cache_precompiled_users(velkor_src_pch ${users})
endfunction()

# Links the given targets, which take a precompiled form that holds SharedTemplates.h, to the
# library that generates the template code the header only declares. Their own files no longer
# generate it, so a target that took the header without the library would fail its link.
function(velkor_link_shared_templates)
  foreach(target IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE velkor_shared_templates)
  endforeach()
endfunction()

# Sets <out-var> to TRUE when <target> links a Qt module, directly or through the project's
# libraries it links.
function(velkor_links_qt target out)
  velkor_links_matching(${target} "^Qt6::" found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Sets <out-var> to TRUE when <target> links a library whose name matches <regex>, directly or
# through the project's libraries it links.
function(velkor_links_matching target regex out)
  set(pending ${target})
  set(seen "")
  set(found FALSE)
  while(pending AND NOT found)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    foreach(property IN ITEMS LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links ${current} ${property})
      if(NOT links)
        continue()
      endif()
      foreach(link IN LISTS links)
        if(link MATCHES "${regex}")
          set(found TRUE)
        elseif(TARGET ${link} AND link MATCHES "^velkor_")
          list(APPEND pending ${link})
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# ccache caches files that read a precompiled header only when told to take the header's
# definitions and time macros as they are (no file of the tree uses __DATE__ or __TIME__). It hashes
# every header a file reads, and a precompiled one is some 300 MB: the target that makes it also
# writes a checksum beside it (PrecompiledHeaderSum.cmake), which ccache hashes in its place.
function(velkor_cache_precompiled_users pch)
  if(NOT CCACHE_PROGRAM)
    return()
  endif()
  execute_process(COMMAND "${CCACHE_PROGRAM}" --get-config sloppiness
                  OUTPUT_VARIABLE sloppiness OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  list(APPEND sloppiness pch_defines time_macros)
  list(JOIN sloppiness "," sloppiness)
  velkor_ccache_launcher(launcher "CCACHE_SLOPPINESS=${sloppiness};CCACHE_PCH_EXTSUM=1")
  set_target_properties(${ARGN} PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
  set_target_properties(${pch} PROPERTIES CXX_COMPILER_LAUNCHER
    "${CMAKE_COMMAND};-P;${CMAKE_SOURCE_DIR}/cmake/PrecompiledHeaderSum.cmake;--;${launcher}")
endfunction()

# Sets <out-var> to the compiler launcher that runs ccache with the given environment settings
# (a list, may be empty), telling it to leave the compiler's heap options (VELKOR_GCC_HEAP_OPTIONS)
# out of its hash besides whatever options the user's configuration leaves out.
function(velkor_ccache_launcher out settings)
  if(VELKOR_GCC_HEAP_OPTIONS)
    execute_process(COMMAND "${CCACHE_PROGRAM}" --get-config ignore_options
                    OUTPUT_VARIABLE ignored OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(STRIP "${ignored} --param=ggc-min-*" ignored)
    list(APPEND settings "CCACHE_IGNOREOPTIONS=${ignored}")
  endif()
  if(settings)
    set(${out} "${CMAKE_COMMAND};-E;env;${settings};${CCACHE_PROGRAM}" PARENT_SCOPE)
  else()
    set(${out} "${CCACHE_PROGRAM}" PARENT_SCOPE)
  endif()
endfunction()

# Turns Qt's code generation off for the targets that have nothing for it: moc only for a target
# with a class that needs a meta-object (or a file that includes moc output), uic only for one
# that includes a generated form header. Each generation step costs a scan, a compile of its
# (empty) output and a wait for all the libraries the target links before its own files may
# start. A target with generated sources keeps both, as they cannot be read yet; a class left
# without its meta-object fails the link, so a wrong guess cannot pass unnoticed.
# Each class's source includes its moc output at its end ("moc_<header>.cpp"), so the meta-objects
# are compiled in the target's merged batch and moc's own file (mocs_compilation.cpp, which CMake
# keeps out of the batches) is left empty: where every header that needs moc is included so, that
# file goes without the precompiled headers, as a file that includes nothing needs none of them,
# and loading them was its whole compile time (about 1.5 s of a core for each such target).
function(velkor_drop_unused_autogen)
  velkor_collect_targets("${CMAKE_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(automoc ${target} AUTOMOC)
    get_target_property(autouic ${target} AUTOUIC)
    if(NOT automoc AND NOT autouic)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    set(needs_moc FALSE)
    set(needs_uic FALSE)
    set(moc_outside_batches FALSE)
    set(unknown FALSE)
    set(read "")
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<")
        set(unknown TRUE)
        break()
      endif()
      get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${dir}")
      if(NOT EXISTS "${path}")
        set(unknown TRUE)
        break()
      endif()
      if(path MATCHES "\\.ui$")
        set(needs_uic TRUE)
      endif()
      # moc also reads the header beside a source file that has the same base name.
      list(APPEND read "${path}")
      if(path MATCHES "^(.*)\\.(cpp|cc|cxx)$")
        foreach(ext IN ITEMS h hpp hh)
          if(EXISTS "${CMAKE_MATCH_1}.${ext}")
            list(APPEND read "${CMAKE_MATCH_1}.${ext}")
          endif()
        endforeach()
      endif()
    endforeach()
    if(unknown)
      continue()
    endif()
    list(REMOVE_DUPLICATES read)
    foreach(path IN LISTS read)
      if(NOT path MATCHES "\\.(h|hpp|hh|cpp|cc|cxx)$")
        continue()
      endif()
      file(STRINGS "${path}" lines REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|moc_|\\.moc\"|ui_[A-Za-z0-9_]+\\.h")
      set(header_needs_moc FALSE)
      foreach(line IN LISTS lines)
        if(line MATCHES "ui_[A-Za-z0-9_]+\\.h")
          set(needs_uic TRUE)
        endif()
        if(line MATCHES "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|moc_|\\.moc\"")
          set(needs_moc TRUE)
        endif()
        if(path MATCHES "\\.(h|hpp|hh)$" AND line MATCHES "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA")
          set(header_needs_moc TRUE)
        endif()
      endforeach()
      if(header_needs_moc)
        get_filename_component(base "${path}" NAME_WE)
        get_filename_component(folder "${path}" DIRECTORY)
        set(included FALSE)
        if(EXISTS "${folder}/${base}.cpp")
          file(STRINGS "${folder}/${base}.cpp" includes REGEX "#include \"moc_${base}\\.cpp\"")
          if(includes)
            set(included TRUE)
          endif()
        endif()
        if(NOT included)
          set(moc_outside_batches TRUE)
        endif()
      endif()
    endforeach()
    if(NOT needs_moc)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    elseif(NOT moc_outside_batches)
      get_target_property(binary_dir ${target} BINARY_DIR)
      set_source_files_properties("${binary_dir}/${target}_autogen/mocs_compilation.cpp" TARGET_DIRECTORY ${target}
                                  PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
    if(NOT needs_uic)
      set_target_properties(${target} PROPERTIES AUTOUIC OFF)
    endif()
  endforeach()
endfunction()
