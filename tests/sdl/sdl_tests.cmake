# The window device's tests: its key tables, the device on SDL's offscreen
# driver (its frames read back against the independent test painter) and
# the contract every device keeps played on it; then the real window on a
# private X server. Included from
# tests/CMakeLists.txt when quadrell-window is built.

# SDL loads the X11, D-Bus and audio libraries itself and unloads them when
# it quits, so what they keep for the whole process is reported as leaks in
# unknown modules that no suppression can name. The sanitizers' other
# checks stay on.
set(window_sanitizer_options "ASAN_OPTIONS=detect_leaks=0")

file(GLOB sdl_test_sources CONFIGURE_DEPENDS sdl/*_test.cpp)
add_executable(sdl_tests ${sdl_test_sources} sdl/offscreen_window.cpp sdl/window_driver.cpp)
target_link_libraries(sdl_tests PRIVATE sdl shell test_pictures test_maps test_contract
                                        GTest::gtest_main)
gtest_discover_tests(sdl_tests DISCOVERY_TIMEOUT 30
  PROPERTIES ENVIRONMENT "${window_sanitizer_options}")

# The real window on a private X server: a journey compared with the test
# painter's picture, the endings by a signal and by the display going
# away, and the desktop's view of it with a window manager (properties,
# size, clipboard). Without Xvfb, xdotool or ImageMagick they are skipped with the
# reason.
add_executable(window_expected_picture sdl/expected_picture_main.cpp)
target_link_libraries(window_expected_picture PRIVATE shell test_pictures test_maps)
add_test(NAME window_xvfb_journey
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/sdl/xvfb_journey.sh $<TARGET_FILE:quadrell-window>
          $<TARGET_FILE:window_expected_picture> ${CMAKE_CURRENT_BINARY_DIR}/window_pictures)
add_test(NAME window_xvfb_endings
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/sdl/xvfb_endings.sh $<TARGET_FILE:quadrell-window>
          ${CMAKE_CURRENT_BINARY_DIR}/window_endings)
add_test(NAME window_xvfb_desktop
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/sdl/xvfb_desktop.sh $<TARGET_FILE:quadrell-window>
          $<TARGET_FILE:window_expected_picture> ${CMAKE_BINARY_DIR}/quadrell.desktop
          ${CMAKE_CURRENT_BINARY_DIR}/window_desktop)
set_tests_properties(window_xvfb_journey window_xvfb_endings window_xvfb_desktop
  PROPERTIES LABELS journeys
  TIMEOUT 120 SKIP_RETURN_CODE 77 ENVIRONMENT "${window_sanitizer_options}")

# The options answer without opening a window: no display is there.
add_test(NAME window_version COMMAND env -u DISPLAY -u WAYLAND_DISPLAY
         $<TARGET_FILE:quadrell-window> --version)
set_tests_properties(window_version PROPERTIES PASS_REGULAR_EXPRESSION "^quadrell [0-9.]+\n$")
add_test(NAME window_help COMMAND env -u DISPLAY -u WAYLAND_DISPLAY
         $<TARGET_FILE:quadrell-window> --help)
set_tests_properties(window_help PROPERTIES PASS_REGULAR_EXPRESSION
  "^usage: quadrell-window .*Ctrl-C breaks off.\n\nThe window's own keys: Alt-Enter or F11 .*Alt-A .*Ctrl-Shift-C .*Ctrl-Shift-V and Shift-Ins .*middle button.*\n\nExit status.*129 when the\nwindow is closed or its display is lost\); 1 when no window can be opened")
add_test(NAME window_unexpected_argument COMMAND env -u DISPLAY -u WAYLAND_DISPLAY sh -c
         "\"$0\" -x 2>&1; echo status $?" $<TARGET_FILE:quadrell-window>)
set_tests_properties(window_unexpected_argument PROPERTIES
  PASS_REGULAR_EXPRESSION "^quadrell-window: unexpected argument '-x'\nusage: .*\nstatus 2\n$")

# No display at all: one line and status 1, never a window that shows
# nothing.
add_test(NAME window_without_display COMMAND env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER
         sh -c "\"$0\" 2>&1; echo status $?" $<TARGET_FILE:quadrell-window>)
set_tests_properties(window_without_display PROPERTIES TIMEOUT 20 PASS_REGULAR_EXPRESSION
  "^quadrell-window: cannot open a window \\(no display: neither DISPLAY nor WAYLAND_DISPLAY is set\\)\nstatus 1\n$")
