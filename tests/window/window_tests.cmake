# The window device's tests: its pure rules, and its frames on SDL's
# offscreen driver against an independent test painter. Included from
# tests/CMakeLists.txt when quadrell-window is built.
add_library(test_pictures STATIC window/test_painter.cpp window/picture_compare.cpp
                                 window/offscreen_window.cpp)
target_link_libraries(test_pictures PUBLIC window GTest::gtest)
# Pictures of failed comparisons, and the frames kept to be looked at.
target_compile_definitions(test_pictures PRIVATE
  QUADRELL_PICTURE_FOLDER="${CMAKE_CURRENT_BINARY_DIR}/window_pictures")

# SDL loads the X11, D-Bus and audio libraries itself and unloads them when
# it quits, so what they keep for the whole process is reported as leaks in
# unknown modules that no suppression can name. The sanitizers' other
# checks stay on.
set(window_sanitizer_options "ASAN_OPTIONS=detect_leaks=0")

find_package(ZLIB REQUIRED)
file(GLOB window_test_sources CONFIGURE_DEPENDS window/*_test.cpp)
add_executable(window_tests ${window_test_sources})
target_link_libraries(window_tests PRIVATE window shell test_pictures test_maps ZLIB::ZLIB
                                           GTest::gtest_main)
gtest_discover_tests(window_tests DISCOVERY_TIMEOUT 30
  PROPERTIES ENVIRONMENT "${window_sanitizer_options}")

# The real window on a private X server, when Xvfb, xdotool and ImageMagick
# are there.
find_program(XVFB Xvfb)
find_program(XDOTOOL xdotool)
find_program(IMAGEMAGICK_IMPORT import)
find_program(IMAGEMAGICK_COMPARE compare)
if(XVFB AND XDOTOOL AND IMAGEMAGICK_IMPORT AND IMAGEMAGICK_COMPARE)
  add_executable(window_expected_picture window/expected_picture_main.cpp)
  target_link_libraries(window_expected_picture PRIVATE shell test_pictures test_maps)
  add_test(NAME window_xvfb_journey
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/window/xvfb_journey.sh $<TARGET_FILE:quadrell-window>
            $<TARGET_FILE:window_expected_picture> ${CMAKE_CURRENT_BINARY_DIR}/window_pictures)
  set_tests_properties(window_xvfb_journey PROPERTIES LABELS journeys TIMEOUT 120
    ENVIRONMENT "${window_sanitizer_options}")
else()
  message(STATUS "The real-window journey is left out: it needs Xvfb, xdotool and ImageMagick "
                 "(Debian packages xvfb, xdotool, imagemagick)")
endif()

# The README's pictures are those the window draws now.
add_test(NAME screenshots_current
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/check_screenshots.sh
          $<TARGET_FILE:window_screenshots> ${CMAKE_SOURCE_DIR}/doc)

# The options answer without opening a window: no display is there.
add_test(NAME window_version COMMAND env -u DISPLAY -u WAYLAND_DISPLAY
         $<TARGET_FILE:quadrell-window> --version)
set_tests_properties(window_version PROPERTIES PASS_REGULAR_EXPRESSION "^quadrell [0-9.]+\n$")
add_test(NAME window_unexpected_argument COMMAND env -u DISPLAY -u WAYLAND_DISPLAY sh -c
         "\"$0\" -x 2>&1; echo status $?" $<TARGET_FILE:quadrell-window>)
set_tests_properties(window_unexpected_argument PROPERTIES
  PASS_REGULAR_EXPRESSION "^quadrell-window: unexpected argument '-x'\nusage: .*\nstatus 2\n$")
