# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TAVIK_MINGW_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${TAVIK_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVIK_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER  ${TAVIK_MINGW_HOST}-windres)
set(CMAKE_DLLTOOL      ${TAVIK_MINGW_HOST}-dlltool CACHE FILEPATH "dlltool")

set(CMAKE_FIND_ROOT_PATH /usr/${TAVIK_MINGW_HOST})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Everything linked statically: the C and C++ run-times and winpthreads end up
# inside each file, which then needs no MinGW DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT    "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Debian's JUCE: its CMake support and its code generator (juceaide) run on
# the build machine, so they are found there, outside the Windows root.
if(NOT JUCE_DIR)
    file(GLOB TAVIK_JUCE_CONFIG_DIRS /usr/lib/*/cmake/JUCE-*)
    list(GET TAVIK_JUCE_CONFIG_DIRS 0 TAVIK_JUCE_CONFIG_DIR)
    set(JUCE_DIR "${TAVIK_JUCE_CONFIG_DIR}" CACHE PATH "Debian's JUCE CMake package" FORCE)
endif()
