# toolchain.cmake -- cross-builds for 64-bit Windows with mingw-w64 (Debian's posix-thread
# compilers, whose C++ runtime has std::thread and std::mutex), against the libraries that
# scripts/windows/libraries.sh built into MIREFEN_WINDOWS_PREFIX.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

# The prefix is a cache entry, handed on to the checks that CMake compiles on its own.
set(MIREFEN_WINDOWS_PREFIX "" CACHE PATH "the built Windows libraries (scripts/windows/libraries.sh)")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MIREFEN_WINDOWS_PREFIX)

# Libraries and headers from the prefix and mingw-w64 alone, never the build machine's; programs
# (pkg-config, the data tools) from the build machine.
set(CMAKE_FIND_ROOT_PATH ${MIREFEN_WINDOWS_PREFIX} /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the prefix's .pc files, with the libraries that static linking needs.
set(ENV{PKG_CONFIG_LIBDIR} ${MIREFEN_WINDOWS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)
