# Cross-building the Windows programs on Debian with MinGW-w64 (64-bit, POSIX threads).
# scripts/build-windows.sh passes this file together with DLT_MINGW_PREFIX and
# CMAKE_CROSSCOMPILING_EMULATOR (scripts/wine-run.sh, which runs the build's own .exe tools,
# the bank check and the demo configuration, under Wine).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DLT_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DLT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DLT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${DLT_MINGW_TRIPLET}-windres)

# Libraries, headers and packages come from the MinGW sysroot and DLT_MINGW_PREFIX (the Qt and
# the libraries built for Windows) only, never from the host's /usr/include; programs (moc,
# rcc, pkg-config) from the host.
set(DLT_MINGW_PREFIX "" CACHE PATH "Prefix of the libraries built for Windows (Qt, libxlsxwriter)")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DLT_MINGW_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${DLT_MINGW_TRIPLET} ${DLT_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

