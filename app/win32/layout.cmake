# Lays out the program folder beside app.exe: data/ from the source tree
# with the generated binding preludes in data/lib, and the default
# options.xml only where the folder has none, so that a rebuild or a new
# install never overwrites the user's settings.
#
#   cmake -DSOURCE=<data folder> -DPROGRAM=<program folder> -DPRELUDES=<folder of the preludes> -P layout.cmake
file(MAKE_DIRECTORY ${PROGRAM}/data)
file(COPY ${SOURCE}/ DESTINATION ${PROGRAM}/data PATTERN options.xml EXCLUDE)
file(MAKE_DIRECTORY ${PROGRAM}/data/lib)
file(GLOB preludes ${PRELUDES}/*.klc)
file(COPY ${preludes} DESTINATION ${PROGRAM}/data/lib)
if(NOT EXISTS ${PROGRAM}/options.xml)
  file(COPY ${SOURCE}/options.xml DESTINATION ${PROGRAM})
endif()
