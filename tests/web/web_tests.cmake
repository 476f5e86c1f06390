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
# The device contract's table as JSON, for the page to play in chromium.
if(TARGET test_contract)
  add_executable(page_contract_table_tool web/page_contract_main.cpp)
  set_target_properties(page_contract_table_tool PROPERTIES OUTPUT_NAME page_contract_table)
  target_link_libraries(page_contract_table_tool PRIVATE test_contract)
  set(page_contract_table ${CMAKE_CURRENT_BINARY_DIR}/page_contract.json)
  add_custom_command(OUTPUT ${page_contract_table}
    COMMAND page_contract_table_tool ${page_contract_table}
    DEPENDS page_contract_table_tool ${CMAKE_SOURCE_DIR}/tests/screens/main_menu.map)
  add_custom_target(page_contract DEPENDS ${page_contract_table})
endif()
