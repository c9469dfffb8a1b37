# The bundled sample book in every page-file kind (samples/*.s2, .s72, .ps2, .s92, .mps), each
# with its source text <stem>.fbd beside it, set by mkpagefile from data/samples/book.desc.
set(SAMPLE_DESCRIPTION ${CMAKE_SOURCE_DIR}/data/samples/book.desc)
set(SAMPLE_DIR ${QUORVEX_DATA_DIR}/samples)
set(SAMPLE_FILES)
foreach(entry sample.s2:0 sample_k1.s2:1 sample_k2.s72:2 sample_k3.ps2:3 sample_k4.s92:4
             sample_k5.s2:5 sample_k6.s2:6 sample_k7.mps:7)
  string(REPLACE ":" ";" fields ${entry})
  list(GET fields 0 file)
  list(GET fields 1 kind)
  get_filename_component(stem ${file} NAME_WE)
  add_custom_command(
    OUTPUT ${SAMPLE_DIR}/${file} ${SAMPLE_DIR}/${stem}.fbd
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SAMPLE_DIR}
    COMMAND mkpagefile --kind ${kind} --source ${SAMPLE_DIR}/${stem}.fbd ${SAMPLE_DESCRIPTION} ${SAMPLE_DIR}/${file}
    DEPENDS mkpagefile ${SAMPLE_DESCRIPTION}
    COMMENT "Setting the sample book as ${file}"
    VERBATIM)
  list(APPEND SAMPLE_FILES ${SAMPLE_DIR}/${file} ${SAMPLE_DIR}/${stem}.fbd)
endforeach()
add_custom_target(sample_books DEPENDS ${SAMPLE_FILES})
add_dependencies(quorvex_data sample_books)
