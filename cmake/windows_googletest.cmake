# GoogleTest for the Windows build, made with the same toolchain from the
# sources that Debian's googletest package installs (its libraries are built
# for Linux only).
set(QUADRELL_GOOGLETEST_SOURCES /usr/src/googletest CACHE PATH "GoogleTest sources")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# Its project makes the GTest::gtest and GTest::gtest_main targets itself.
add_subdirectory(${QUADRELL_GOOGLETEST_SOURCES} googletest EXCLUDE_FROM_ALL SYSTEM)
