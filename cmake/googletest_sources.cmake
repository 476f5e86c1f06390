# GoogleTest made with the program's own toolchain from the sources that
# Debian's googletest package installs: where no GoogleTest is installed,
# and always for Windows (Debian's libraries are built for Linux only).
set(QUADRELL_GOOGLETEST_SOURCES /usr/src/googletest CACHE PATH "GoogleTest sources")
if(NOT EXISTS ${QUADRELL_GOOGLETEST_SOURCES}/CMakeLists.txt)
  message(FATAL_ERROR "The tests need GoogleTest: its sources are not in "
                      "${QUADRELL_GOOGLETEST_SOURCES} (scripts/need test installs them)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# Its project makes the GTest::gtest and GTest::gtest_main targets itself.
add_subdirectory(${QUADRELL_GOOGLETEST_SOURCES} googletest EXCLUDE_FROM_ALL SYSTEM)
