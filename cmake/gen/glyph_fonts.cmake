# The glyph fonts of the program folder (font/*.fnt), generated from Debian fonts: outlines
# from Noto CJK and AR PL UKai through FreeType, 16 x 16 bitmaps from GNU Unifont.
set(GLYPH_FONT_DIR ${QUORVEX_DATA_DIR}/font)
set(GLYPH_FONT_FILES)
foreach(name English Chinese Greek FhOver Hgfh Hgfhk Bdfh fh_eng fh_china fh_greek fh_over)
  list(APPEND GLYPH_FONT_FILES ${GLYPH_FONT_DIR}/${name}.fnt)
endforeach()
set(GLYPH_FONT_FACES
  "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc:Noto Serif CJK SC"
  "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc:Noto Sans CJK SC"
  "/usr/share/fonts/truetype/arphic/ukai.ttc:AR PL UKai CN"
  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
add_custom_command(
  OUTPUT ${GLYPH_FONT_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GLYPH_FONT_DIR}
  COMMAND mkglyphfonts ${GLYPH_FONT_DIR} --unifont /usr/share/unifont/unifont.hex ${GLYPH_FONT_FACES}
  DEPENDS mkglyphfonts
  COMMENT "Generating glyph fonts"
  VERBATIM)
add_custom_target(glyph_fonts DEPENDS ${GLYPH_FONT_FILES})
add_dependencies(quorvex_data glyph_fonts)
