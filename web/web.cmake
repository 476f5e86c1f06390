# The page (web/): the program in WebAssembly with emscripten, its blocking
# wait through Asyncify, C++ exceptions through emscripten's JavaScript
# support; build-web/ then holds index.html, page.js, quadrell.js and
# quadrell.wasm, everything the page needs. Other builds get only the page's
# pure key table, for its tests.
include_guard(GLOBAL)
if(NOT EMSCRIPTEN)
  add_library(web STATIC EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/page_keys.cpp)
  target_include_directories(web PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(web PUBLIC console)
  return()
endif()

include(${CMAKE_SOURCE_DIR}/vga/vga.cmake)
if(vga_missing)
  message(FATAL_ERROR "The page needs ${vga_missing}")
endif()
quadrell_library(web console vga)

add_executable(quadrell ${CMAKE_SOURCE_DIR}/shell/page_main.cpp)
target_link_libraries(quadrell PRIVATE shell web)
target_link_options(quadrell PRIVATE
  -fexceptions --no-entry
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE=1 -sEXPORT_NAME=createQuadrell -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_quadrell_run -sEXPORTED_RUNTIME_METHODS=ccall
  -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0)
foreach(file index.html page.js)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${file} ${CMAKE_BINARY_DIR}/${file} COPYONLY)
endforeach()

if(QUADRELL_TESTS)
  include(${CMAKE_SOURCE_DIR}/tests/web/wasm_tests.cmake)
endif()
