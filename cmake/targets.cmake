# The targets documents can be built for, read from the builder's own table
# (common/targets.cpp) so the two never disagree: VIRD_KNOWN_TARGETS, and for
# each target its compilers' prefix VIRD_TRIPLE_<target>, its Debian
# architecture VIRD_DEB_ARCH_<target> and the qemu that runs its programs
# VIRD_QEMU_<target>.
file(STRINGS ${PROJECT_SOURCE_DIR}/common/targets.cpp rows REGEX "^ *{\"linux-")
set(VIRD_KNOWN_TARGETS "")
foreach(row IN LISTS rows)
  if(NOT row MATCHES "{\"([^\"]+)\", [0-9]+, [0-9]+, \"(([^-\"]+)[^\"]*)\", \"([^\"]+)\"}")
    message(FATAL_ERROR "cannot read the target in: ${row}")
  endif()
  list(APPEND VIRD_KNOWN_TARGETS ${CMAKE_MATCH_1})
  set(VIRD_TRIPLE_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  set(VIRD_QEMU_${CMAKE_MATCH_1} qemu-${CMAKE_MATCH_3}-static)
  set(VIRD_DEB_ARCH_${CMAKE_MATCH_1} ${CMAKE_MATCH_4})
endforeach()

# The other targets whose viewers this build makes, each with its cross
# compiler: by default every one whose compiler is installed. Sanitized and
# fuzzing builds test the native programs only.
set(foreign "")
if(NOT VIRD_SANITIZE AND NOT VIRD_FUZZERS)
  foreach(target IN LISTS VIRD_KNOWN_TARGETS)
    if(NOT target STREQUAL VIRD_NATIVE_TARGET)
      find_program(VIRD_CXX_${target} ${VIRD_TRIPLE_${target}}-g++)
      if(VIRD_CXX_${target})
        list(APPEND foreign ${target})
      endif()
    endif()
  endforeach()
endif()
set(VIRD_TARGETS "${foreign}" CACHE STRING "Other targets to build viewers for, so virdmake can build documents for them")
foreach(target IN LISTS VIRD_TARGETS)
  if(NOT target IN_LIST VIRD_KNOWN_TARGETS OR target STREQUAL VIRD_NATIVE_TARGET)
    message(FATAL_ERROR "VIRD_TARGETS: ${target} is not another known target (${VIRD_KNOWN_TARGETS})")
  endif()
endforeach()
