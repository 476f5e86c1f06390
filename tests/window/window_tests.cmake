# The window device's tests: its pure rules, and its frames on SDL's
# offscreen driver against an independent test painter. Included from
# tests/CMakeLists.txt when quadrell-window is built.
add_library(test_pictures STATIC window/test_painter.cpp window/picture_compare.cpp
                                 window/offscreen_window.cpp)
target_link_libraries(test_pictures PUBLIC window GTest::gtest)
# Pictures of failed comparisons, and the frames kept to be looked at.
target_compile_definitions(test_pictures PRIVATE
  QUADRELL_PICTURE_FOLDER="${CMAKE_CURRENT_BINARY_DIR}/window_pictures")

find_package(ZLIB REQUIRED)
quadrell_tests(window window shell test_pictures test_maps ZLIB::ZLIB)
