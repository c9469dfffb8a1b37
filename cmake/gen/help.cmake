# The help page of the program folder: our own HTML page from docs/help/, opened by 帮助主题.
add_custom_command(OUTPUT ${QUORVEX_DATA_DIR}/help/quorvex.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/docs/help/quorvex.html ${QUORVEX_DATA_DIR}/help/quorvex.html
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/help/quorvex.html
  COMMENT "Copying the help page" VERBATIM)
add_custom_target(quorvex_help DEPENDS ${QUORVEX_DATA_DIR}/help/quorvex.html)
add_dependencies(quorvex_data quorvex_help)
