# The binding preludes: scripts/prelude/klprelude.cpp, built for the build
# host in every configuration (the Windows build needs no Wine for it),
# writes MABO_KELO_PRELUDE (standard), MABO_KELO_GUIPRELUDE and
# MABO_KELO_MUSICPRELUDE from the native lists. The texts are never committed.
set(MABO_KELO_PRELUDE ${CMAKE_BINARY_DIR}/kelo/natives.klc CACHE INTERNAL "the generated standard prelude")
set(MABO_KELO_GUIPRELUDE ${CMAKE_BINARY_DIR}/kelo/guinatives.klc CACHE INTERNAL "the generated GUI prelude")
set(MABO_KELO_MUSICPRELUDE ${CMAKE_BINARY_DIR}/kelo/musicnatives.klc CACHE INTERNAL "the generated music prelude")
set(prelude_sources ${CMAKE_SOURCE_DIR}/scripts/prelude/klprelude.cpp ${CMAKE_SOURCE_DIR}/mabo/kelo/std/klprelude.h
    ${CMAKE_SOURCE_DIR}/mabo/kelo/std/klstdnames.h ${CMAKE_SOURCE_DIR}/mabo/kelo/std/klobjnames.h
    ${CMAKE_SOURCE_DIR}/mabo/kelo/gui/klguinames.h ${CMAKE_SOURCE_DIR}/mabo/kelo/gui/klguisections.h
    ${CMAKE_SOURCE_DIR}/app/notobjs/klmusicnames.h ${CMAKE_SOURCE_DIR}/app/bind/klmusicsections.h)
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
add_custom_command(OUTPUT ${MABO_KELO_PRELUDE} ${MABO_KELO_GUIPRELUDE} ${MABO_KELO_MUSICPRELUDE}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/kelo
                   COMMAND ${prelude_command} ${MABO_KELO_PRELUDE} ${MABO_KELO_GUIPRELUDE} ${MABO_KELO_MUSICPRELUDE}
                   DEPENDS ${prelude_depends} COMMENT "Writing the binding preludes")
add_custom_target(keloprelude ALL DEPENDS ${MABO_KELO_PRELUDE} ${MABO_KELO_GUIPRELUDE} ${MABO_KELO_MUSICPRELUDE})
