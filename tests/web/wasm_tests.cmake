# The number code's checks built for WebAssembly and run by node, so that
# the page shows the same text for every number as the desktop (ctest in the
# WebAssembly build folder, or tests/web/number_checks.sh). Included from
# web/web.cmake.
enable_testing()
# node itself, not the toolchain's emulator, whose thread flag node 20 refuses.
find_program(QUADRELL_NODE node REQUIRED)
set(wasm_node_options -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1
    -fexceptions)
if(NOT TARGET GTest::gtest_main)
  include(${CMAKE_SOURCE_DIR}/cmake/googletest_sources.cmake)
endif()
# NumberImage is checked against the exact reference by number_image_range.
add_executable(number_wasm_tests ${CMAKE_SOURCE_DIR}/tests/console/number_parse_test.cpp)
target_link_libraries(number_wasm_tests PRIVATE console GTest::gtest_main)
target_link_options(number_wasm_tests PRIVATE ${wasm_node_options})
add_test(NAME number_wasm_tests COMMAND ${QUADRELL_NODE} $<TARGET_FILE:number_wasm_tests>)

add_executable(number_image_range ${CMAKE_SOURCE_DIR}/tests/web/number_image_range_main.cpp)
target_link_libraries(number_image_range PRIVATE console)
target_link_options(number_image_range PRIVATE ${wasm_node_options})
# A quick sample here; tests/web/number_checks.sh runs the range in parts.
add_test(NAME number_image_range_sample
         COMMAND ${QUADRELL_NODE} $<TARGET_FILE:number_image_range> 0 1 997)
foreach(target number_wasm_tests number_image_range)
  target_compile_options(${target} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/web/bit_cast_shim.h)
endforeach()
