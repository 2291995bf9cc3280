# Cross-compiles the program and its tests for 64-bit Windows with the
# MinGW-w64 compiler of the posix thread model (Debian package
# g++-mingw-w64-x86-64-posix):
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# The executables are linked statically (C and C++ runtimes, winpthread), so
# they run on Windows, or under Wine, without any extra DLL.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ACCOUNTS_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ACCOUNTS_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ACCOUNTS_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ACCOUNTS_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ACCOUNTS_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# ctest runs the Windows test executable through Wine when it is installed.
find_program(ACCOUNTS_WINE wine)
if(ACCOUNTS_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ACCOUNTS_WINE})
endif()
