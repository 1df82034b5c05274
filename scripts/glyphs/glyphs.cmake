# The glyph set in data/images is rendered by makeglyphs.py and committed, so
# a build needs no font. Where the font and Debian's python3-freetype are
# installed, the build renders it again into the build folder (target glyphs)
# and the test glyphs_committed checks that the committed set is what the
# generator makes.
if(NOT CMAKE_CROSSCOMPILING)
  # Debian's interpreter: the module comes as a Debian package.
  find_program(MABO_GLYPH_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
  file(GLOB MABO_GLYPH_FONT /usr/share/lilypond/*/fonts/otf/emmentaler-11.otf)
  set(MABO_GLYPH_COPYRIGHT /usr/share/doc/lilypond-fonts/copyright)
  if(MABO_GLYPH_PYTHON AND MABO_GLYPH_FONT AND EXISTS ${MABO_GLYPH_COPYRIGHT})
    execute_process(COMMAND ${MABO_GLYPH_PYTHON} -c "import freetype" RESULT_VARIABLE noft OUTPUT_QUIET ERROR_QUIET)
    if(noft EQUAL 0)
      list(GET MABO_GLYPH_FONT 0 font)
      set(script ${CMAKE_SOURCE_DIR}/scripts/glyphs/makeglyphs.py)
      set(MABO_GLYPH_COMMAND ${MABO_GLYPH_PYTHON} ${script} --font ${font} --copyright ${MABO_GLYPH_COPYRIGHT}
          CACHE INTERNAL "the glyph generator with its font")
      add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/glyphs/index.xml
                         COMMAND ${MABO_GLYPH_COMMAND} --out ${CMAKE_BINARY_DIR}/glyphs
                         DEPENDS ${script} COMMENT "Rendering the glyph set")
      add_custom_target(glyphs ALL DEPENDS ${CMAKE_BINARY_DIR}/glyphs/index.xml)
    endif()
  endif()
endif()
