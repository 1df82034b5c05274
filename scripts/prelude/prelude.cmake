# The binding prelude: scripts/prelude/klprelude.cpp, built for the build host
# in every configuration (the Windows build needs no Wine for it), writes
# MABO_KELO_PRELUDE from the native lists. The text is never committed.
set(MABO_KELO_PRELUDE ${CMAKE_BINARY_DIR}/kelo/natives.klc CACHE INTERNAL "the generated binding prelude")
set(prelude_sources ${CMAKE_SOURCE_DIR}/scripts/prelude/klprelude.cpp ${CMAKE_SOURCE_DIR}/mabo/kelo/std/klprelude.h
    ${CMAKE_SOURCE_DIR}/mabo/kelo/std/klstdnames.h ${CMAKE_SOURCE_DIR}/mabo/kelo/std/klobjnames.h)
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(host ${CMAKE_BINARY_DIR}/prelude-host)
  ExternalProject_Add(klprelude_host
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/scripts/prelude
    BINARY_DIR ${host}
    CMAKE_ARGS -DMABO_ROOT=${CMAKE_SOURCE_DIR} -DCMAKE_BUILD_TYPE=Release
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${host}/klprelude)
  set(prelude_command ${host}/klprelude)
  set(prelude_depends klprelude_host ${prelude_sources})
else()
  add_executable(klprelude ${CMAKE_SOURCE_DIR}/scripts/prelude/klprelude.cpp)
  set(prelude_command $<TARGET_FILE:klprelude>)
  set(prelude_depends klprelude ${prelude_sources})
endif()
add_custom_command(OUTPUT ${MABO_KELO_PRELUDE}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/kelo
                   COMMAND ${prelude_command} ${MABO_KELO_PRELUDE}
                   DEPENDS ${prelude_depends} COMMENT "Writing the binding prelude")
add_custom_target(keloprelude ALL DEPENDS ${MABO_KELO_PRELUDE})
