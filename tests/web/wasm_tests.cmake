# The number code's checks built for WebAssembly and run by node (the
# emscripten toolchain's emulator), so that the page shows the same text
# for every number as the desktop. Included from web/web.cmake.
set(wasm_node_options -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1
    -fexceptions)
if(NOT TARGET GTest::gtest_main)
  include(${CMAKE_SOURCE_DIR}/cmake/googletest_sources.cmake)
endif()
# NumberImage is checked against the exact reference by number_image_range.
add_executable(number_wasm_tests ${CMAKE_SOURCE_DIR}/tests/console/number_parse_test.cpp)
target_link_libraries(number_wasm_tests PRIVATE console GTest::gtest_main)
target_link_options(number_wasm_tests PRIVATE ${wasm_node_options})
add_test(NAME number_wasm_tests COMMAND number_wasm_tests)

add_executable(number_image_range ${CMAKE_SOURCE_DIR}/tests/web/number_image_range_main.cpp)
target_link_libraries(number_image_range PRIVATE console)
target_link_options(number_image_range PRIVATE ${wasm_node_options})
foreach(target number_wasm_tests number_image_range)
  target_compile_options(${target} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/web/bit_cast_shim.h)
endforeach()
