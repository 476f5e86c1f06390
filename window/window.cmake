# The window device and quadrell-window: built when SDL2, the VGA font of
# Debian's console-data and python3 (which turns the font into a source) are
# there. QUADRELL_WINDOW=AUTO builds it when they are found, ON insists,
# OFF leaves it out.
set(QUADRELL_WINDOW AUTO CACHE STRING "Build quadrell-window: AUTO, ON or OFF")
set(QUADRELL_VGA_FONT /usr/share/consolefonts/default8x16.psf.gz
    CACHE FILEPATH "The 8x16 VGA console font, in code page 437 order")
set(QUADRELL_WINDOW_BUILT OFF)

if(NOT QUADRELL_WINDOW STREQUAL "OFF")
  find_package(SDL2 CONFIG QUIET)
  find_package(Python3 COMPONENTS Interpreter QUIET)
  set(window_missing)
  if(NOT SDL2_FOUND)
    list(APPEND window_missing "SDL2 (Debian package libsdl2-dev)")
  endif()
  if(NOT EXISTS ${QUADRELL_VGA_FONT})
    list(APPEND window_missing "the font ${QUADRELL_VGA_FONT} (Debian package console-data)")
  endif()
  if(NOT Python3_Interpreter_FOUND)
    list(APPEND window_missing "python3 (Debian package python3)")
  endif()
  if(window_missing)
    list(JOIN window_missing "; " window_missing)
    if(QUADRELL_WINDOW STREQUAL "ON")
      message(FATAL_ERROR "quadrell-window needs ${window_missing}")
    endif()
    message(STATUS "quadrell-window is left out: it needs ${window_missing}")
  else()
    set(QUADRELL_WINDOW_BUILT ON)
  endif()
endif()

if(QUADRELL_WINDOW_BUILT)
  set(font_source ${CMAKE_BINARY_DIR}/generated/vga_font_data.cpp)
  add_custom_command(OUTPUT ${font_source}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/window/generate_font.py
            ${QUADRELL_VGA_FONT} ${font_source}
    DEPENDS ${CMAKE_SOURCE_DIR}/window/generate_font.py ${QUADRELL_VGA_FONT}
    COMMENT "Making the VGA font into a source")
  quadrell_library(window console)
  target_sources(window PRIVATE ${font_source})
  target_link_libraries(window PUBLIC SDL2::SDL2)

  add_executable(quadrell-window shell/window_main.cpp)
  target_link_libraries(quadrell-window PRIVATE shell window)

  # The desktop entry and its icon, the title box drawn in the VGA font.
  add_executable(window_icon shell/window_icon_main.cpp)
  target_link_libraries(window_icon PRIVATE screens window)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/quadrell.png
    COMMAND window_icon ${CMAKE_BINARY_DIR}/quadrell-stored.png
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/doc/compress_png.py
            ${CMAKE_BINARY_DIR}/quadrell-stored.png ${CMAKE_BINARY_DIR}/quadrell.png
    DEPENDS window_icon ${CMAKE_SOURCE_DIR}/doc/compress_png.py
    COMMENT "Drawing the icon")
  add_custom_target(desktop_icon ALL DEPENDS ${CMAKE_BINARY_DIR}/quadrell.png)
  # The README's pictures, drawn by the window's own painter: `make
  # screenshots` writes them into doc/.
  add_executable(window_screenshots shell/window_screenshots_main.cpp)
  target_link_libraries(window_screenshots PRIVATE screens window)
  set(screenshot_names main-menu.png peak-from-rms-result.png)
  set(screenshot_commands)
  foreach(name ${screenshot_names})
    list(APPEND screenshot_commands COMMAND ${Python3_EXECUTABLE}
         ${CMAKE_SOURCE_DIR}/doc/compress_png.py ${CMAKE_BINARY_DIR}/screenshots/${name}
         ${CMAKE_SOURCE_DIR}/doc/${name})
  endforeach()
  add_custom_target(screenshots
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/screenshots
    COMMAND window_screenshots ${CMAKE_BINARY_DIR}/screenshots
    ${screenshot_commands}
    DEPENDS window_screenshots
    COMMENT "Drawing the README's pictures into doc/")
  configure_file(${CMAKE_SOURCE_DIR}/window/quadrell.desktop
                 ${CMAKE_BINARY_DIR}/quadrell.desktop COPYONLY)
endif()
