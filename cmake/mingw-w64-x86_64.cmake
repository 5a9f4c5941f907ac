# CMake toolchain file for 64-bit Windows programs built on Debian with the mingw-w64 compilers.
#
# The posix-thread compilers are used: GCC's win32 thread model has no std::thread or std::mutex.
# The cross-built libraries (libzip, libxml2, Qt, GoogleTest) are found through
# JORNAVO_WINDOWS_DEPS, a list of install prefixes (tools/windows-deps.sh prints it); the
# host's own libraries never take part. Programs run under wine where CMake runs them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(JORNAVO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${JORNAVO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${JORNAVO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${JORNAVO_MINGW_TRIPLE}-windres)

# Passed on to try_compile projects, which read the toolchain file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES JORNAVO_WINDOWS_DEPS)
if(NOT JORNAVO_WINDOWS_DEPS AND DEFINED ENV{JORNAVO_WINDOWS_DEPS})
  set(JORNAVO_WINDOWS_DEPS "$ENV{JORNAVO_WINDOWS_DEPS}")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${JORNAVO_MINGW_TRIPLE} ${JORNAVO_WINDOWS_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${JORNAVO_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# zlib links into the programs; the DLL beside it in the mingw folder is not shipped.
set(ZLIB_USE_STATIC_LIBS ON)

# pkg-config sees only the cross-built libraries' .pc files, never the host's.
set(jornavo_pc_dirs)
foreach(prefix ${JORNAVO_WINDOWS_DEPS})
  list(APPEND jornavo_pc_dirs ${prefix}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" jornavo_pc_dirs "${jornavo_pc_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${jornavo_pc_dirs}")
set(ENV{PKG_CONFIG_PATH} "")

find_program(JORNAVO_WINE wine)
if(JORNAVO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${JORNAVO_WINE})
endif()
