# Compiler launcher of the targets that make a precompiled header, run as
#   cmake -P PrecompiledHeaderSum.cmake -- <launcher and compiler command...>
# It runs the command, and when the command writes a precompiled header (-o <file>.gch) it writes
# <file>.gch.sum, a checksum of that header, in the same step. ccache, told so, hashes the small
# .sum in place of the header for every file that reads it: the headers are some 300 MB each, and
# reading and hashing them once per compile was half of what ccache added to a build from an empty
# cache (about 110 of 220 CPU s on two cores).
# The old checksum goes before the compile, so a failed or interrupted compile leaves none behind,
# and ccache then hashes the header itself.
set(command "")
set(output "")
set(started FALSE)
set(previous "")
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(index RANGE 1 ${last})
  set(argument "${CMAKE_ARGV${index}}")
  if(started)
    # A semicolon would split the argument in a CMake list.
    string(REPLACE ";" "\\;" quoted "${argument}")
    list(APPEND command "${quoted}")
    if(previous STREQUAL "-o")
      set(output "${argument}")
    endif()
    set(previous "${argument}")
  elseif(argument STREQUAL "--")
    set(started TRUE)
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "PrecompiledHeaderSum.cmake: no command after --")
endif()

set(sum "")
if(output MATCHES "\\.gch$")
  set(sum "${output}.sum")
  file(REMOVE "${sum}")
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  # The compiler has said why; the build only needs to stop.
  message(FATAL_ERROR "the compile ended with ${result}")
endif()
if(sum)
  file(SHA256 "${output}" hash)
  file(WRITE "${sum}.part" "${hash}\n")
  file(RENAME "${sum}.part" "${sum}")
endif()
