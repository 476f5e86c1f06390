# The VGA text-mode picture that the window (and later the page) shows: the
# 8x16 font of Debian's console-data made into a source by python3, the
# palette and the painter. Sets vga_missing to what it lacks; otherwise
# makes the library vga.
include_guard(GLOBAL)
set(QUADRELL_VGA_FONT /usr/share/consolefonts/default8x16.psf.gz
    CACHE FILEPATH "The 8x16 VGA console font, in code page 437 order")
find_package(Python3 COMPONENTS Interpreter QUIET)
set(vga_missing)
if(NOT EXISTS ${QUADRELL_VGA_FONT})
  list(APPEND vga_missing "the font ${QUADRELL_VGA_FONT} (Debian package console-data)")
endif()
if(NOT Python3_Interpreter_FOUND)
  list(APPEND vga_missing "python3 (Debian package python3)")
endif()

if(NOT vga_missing)
  set(font_source ${CMAKE_BINARY_DIR}/generated/vga_font_data.cpp)
  add_custom_command(OUTPUT ${font_source}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/vga/generate_font.py
            ${QUADRELL_VGA_FONT} ${font_source}
    DEPENDS ${CMAKE_SOURCE_DIR}/vga/generate_font.py ${QUADRELL_VGA_FONT}
    COMMENT "Making the VGA font into a source")
  quadrell_library(vga console)
  target_sources(vga PRIVATE ${font_source})
endif()
