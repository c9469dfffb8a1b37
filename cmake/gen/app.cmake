# The edition file of the program folder, written scrambled by our own tool.
set(QUORVEX_EDITION_LINE "专业版 1.0")
add_custom_command(OUTPUT ${QUORVEX_DATA_DIR}/prof/prof.ver
  COMMAND mkprofver ${QUORVEX_DATA_DIR}/prof/prof.ver "${QUORVEX_EDITION_LINE}"
  DEPENDS mkprofver ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Writing the edition file prof/prof.ver" VERBATIM)
add_custom_target(quorvex_prof_ver DEPENDS ${QUORVEX_DATA_DIR}/prof/prof.ver)
add_dependencies(quorvex_data quorvex_prof_ver)
