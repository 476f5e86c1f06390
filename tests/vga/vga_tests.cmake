# The VGA picture's tests: the font, the painter against the independent
# test painter (tests/support/pictures), the placement and the PNG file.
# Included from tests/CMakeLists.txt when quadrell-window is built.
find_package(ZLIB REQUIRED)
quadrell_tests(vga vga test_pictures ZLIB::ZLIB)

# The README's pictures are those the painter draws now.
add_test(NAME screenshots_current
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/vga/check_screenshots.sh
          $<TARGET_FILE:window_screenshots> ${CMAKE_SOURCE_DIR}/doc)
