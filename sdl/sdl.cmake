# The window device (sdl/) and quadrell-window: built when SDL2, the Xlib
# headers (for a display that goes away) and the VGA picture (vga/vga.cmake)
# are there. QUADRELL_WINDOW=AUTO builds it when they are found, ON insists,
# OFF leaves it out.
set(QUADRELL_WINDOW AUTO CACHE STRING "Build quadrell-window: AUTO, ON or OFF")
set(QUADRELL_WINDOW_BUILT OFF)

if(NOT QUADRELL_WINDOW STREQUAL "OFF")
  include(vga/vga.cmake)
  find_package(SDL2 CONFIG QUIET)
  find_package(X11 QUIET)
  set(window_missing ${vga_missing})
  if(NOT SDL2_FOUND)
    list(APPEND window_missing "SDL2 (Debian package libsdl2-dev)")
  endif()
  if(NOT X11_FOUND)
    list(APPEND window_missing "the Xlib headers (Debian package libx11-dev)")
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
  # Xlib is not linked: SDL loads it, and the device finds its one function
  # there (sdl/lost_display.cpp).
  quadrell_library(sdl console vga SDL2::SDL2 ${CMAKE_DL_LIBS})
  target_include_directories(sdl PRIVATE ${X11_INCLUDE_DIR})

  add_executable(quadrell-window shell/window_main.cpp)
  target_link_libraries(quadrell-window PRIVATE shell sdl)

  # The desktop entry and its icon, the title box drawn in the VGA font.
  add_executable(window_icon shell/window_icon_main.cpp)
  target_link_libraries(window_icon PRIVATE screens vga)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/quadrell.png
    COMMAND window_icon ${CMAKE_BINARY_DIR}/quadrell-stored.png
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/doc/compress_png.py
            ${CMAKE_BINARY_DIR}/quadrell-stored.png ${CMAKE_BINARY_DIR}/quadrell.png
    DEPENDS window_icon ${CMAKE_SOURCE_DIR}/doc/compress_png.py
    COMMENT "Drawing the icon")
  set(icon_files ${CMAKE_BINARY_DIR}/quadrell.png)
  foreach(size 16 24 32 48 64 128 256)
    set(icon ${CMAKE_BINARY_DIR}/icons/quadrell-${size}.png)
    add_custom_command(OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
      COMMAND window_icon ${icon}.stored ${size}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/doc/compress_png.py ${icon}.stored ${icon}
      DEPENDS window_icon ${CMAKE_SOURCE_DIR}/doc/compress_png.py
      COMMENT "Drawing the icon at ${size}x${size}")
    list(APPEND icon_files ${icon})
  endforeach()
  add_custom_target(desktop_icon ALL DEPENDS ${icon_files})
  # The README's pictures, drawn by the window's painter (vga/): `make
  # screenshots` writes them into doc/.
  add_executable(window_screenshots shell/window_screenshots_main.cpp)
  target_link_libraries(window_screenshots PRIVATE screens vga)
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
  configure_file(${CMAKE_SOURCE_DIR}/sdl/quadrell.desktop
                 ${CMAKE_BINARY_DIR}/quadrell.desktop COPYONLY)
endif()
