# The page's native side: its key table's tests, and the pictures its tests
# in chromium (make test-web) compare the canvas with. Included from
# tests/CMakeLists.txt.
quadrell_tests(web web)
if(TARGET test_pictures)
  add_executable(page_expected_picture_tool web/expected_page_main.cpp)
  set_target_properties(page_expected_picture_tool PROPERTIES OUTPUT_NAME page_expected_pictures)
  target_link_libraries(page_expected_picture_tool PRIVATE shell test_pictures test_maps)
  set(page_pictures ${CMAKE_CURRENT_BINARY_DIR}/page_pictures)
  add_custom_command(OUTPUT ${page_pictures}/title-cursor-on.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${page_pictures}
    COMMAND page_expected_picture_tool ${page_pictures}
    DEPENDS page_expected_picture_tool)
  add_custom_target(page_pictures DEPENDS ${page_pictures}/title-cursor-on.png)
endif()
