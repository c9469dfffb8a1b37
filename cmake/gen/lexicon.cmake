# Lexicons of the program folder's cz\ (words.lex, english.lex, punct.lex, find.lib, cy.lib),
# built by tools/lexbuild from Debian word lists and the tables of lexicon/data/.
set(LEXICON_JIEBA /usr/lib/python3/dist-packages/jieba/dict.txt)
set(LEXICON_RIME /usr/share/rime-data/pinyin_simp.dict.yaml)
set(LEXICON_OPENCC_TS /usr/share/opencc/TSCharacters.ocd2)
set(LEXICON_ENGLISH /usr/share/dict/american-english)
set(LEXICON_GEN_DIR ${CMAKE_BINARY_DIR}/gen/lexicon)
file(MAKE_DIRECTORY ${LEXICON_GEN_DIR})

find_program(OPENCC_DICT opencc_dict)
set(LEXICON_TS_TEXT "")
set(LEXICON_TS_DEPENDS)
if(OPENCC_DICT AND EXISTS ${LEXICON_OPENCC_TS})
  set(LEXICON_TS_TEXT ${LEXICON_GEN_DIR}/TSCharacters.txt)
  add_custom_command(OUTPUT ${LEXICON_TS_TEXT}
    COMMAND ${OPENCC_DICT} -i ${LEXICON_OPENCC_TS} -o ${LEXICON_TS_TEXT} -f ocd2 -t text
    DEPENDS ${LEXICON_OPENCC_TS} VERBATIM)
  set(LEXICON_TS_DEPENDS ${LEXICON_TS_TEXT})
endif()

file(GLOB_RECURSE LEXICON_TABLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/lexicon/data/*)
set(LEXICON_OUTPUTS
  ${QUORVEX_DATA_DIR}/cz/words.lex ${QUORVEX_DATA_DIR}/cz/english.lex ${QUORVEX_DATA_DIR}/cz/punct.lex
  ${QUORVEX_DATA_DIR}/cz/find.lib ${QUORVEX_DATA_DIR}/cz/cy.lib)
set(LEXICON_SOURCES)
foreach(f ${LEXICON_JIEBA} ${LEXICON_RIME} ${LEXICON_ENGLISH})
  if(EXISTS ${f})
    list(APPEND LEXICON_SOURCES ${f})
  endif()
endforeach()
add_custom_command(OUTPUT ${LEXICON_OUTPUTS}
  COMMAND lexbuild --jieba ${LEXICON_JIEBA} --rime ${LEXICON_RIME} --opencc-ts "${LEXICON_TS_TEXT}"
          --english ${LEXICON_ENGLISH} --data ${CMAKE_SOURCE_DIR}/lexicon/data --out ${QUORVEX_DATA_DIR}
  DEPENDS lexbuild ${LEXICON_SOURCES} ${LEXICON_TS_DEPENDS} ${LEXICON_TABLES}
  COMMENT "Building the lexicons" VERBATIM)
add_custom_target(lexicon_data DEPENDS ${LEXICON_OUTPUTS})
add_dependencies(quorvex_data lexicon_data)

# The lexicon benchmark reads the evaluation set's clean text from the source tree.
if(TARGET bench_lexicon_speed)
  target_compile_definitions(bench_lexicon_speed PRIVATE
    QUORVEX_LEXICON_EVAL_DIR="${CMAKE_SOURCE_DIR}/bench/data/lexicon_eval")
endif()

# The word language model of the check: Debian's libime-data-language-model, linked into the
# program folder as cz/zh_CN.lm (the program names it at start when it is missing).
find_file(LEXICON_WORD_MODEL zh_CN.lm PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/libime /usr/lib/libime NO_DEFAULT_PATH)
if(LEXICON_WORD_MODEL)
  add_custom_command(OUTPUT ${QUORVEX_DATA_DIR}/cz/zh_CN.lm
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${LEXICON_WORD_MODEL} ${QUORVEX_DATA_DIR}/cz/zh_CN.lm
    DEPENDS ${LEXICON_WORD_MODEL} VERBATIM)
  add_custom_target(lexicon_model DEPENDS ${QUORVEX_DATA_DIR}/cz/zh_CN.lm)
  add_dependencies(quorvex_data lexicon_model)
endif()
