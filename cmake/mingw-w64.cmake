# Cross-building for 64-bit Windows on Linux with Debian's mingw-w64 (the
# POSIX-threads variant, which has std::thread and the mutexes GoogleTest
# uses). Programs built with it run here under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUADRELL_MINGW_PREFIX x86_64-w64-mingw32)
# GoogleTest's own project asks for C as well.
set(CMAKE_C_COMPILER ${QUADRELL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUADRELL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QUADRELL_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUADRELL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Every program, the tests included, carries its C++ runtime and threads
# library inside, so that none needs a DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs are run (and their tests listed) through wine.
find_program(QUADRELL_WINE wine)
if(QUADRELL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUADRELL_WINE})
endif()
