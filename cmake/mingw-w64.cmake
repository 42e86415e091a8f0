# Toolchain for the Windows tree: 64-bit Win32 programs cross-built with Debian's mingw-w64.
# Use: cmake -S . -B build/win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# The -posix compilers carry std::thread and std::mutex; everything is linked statically so the
# programs need no mingw DLL beside them (a missing DLL fails silently under a quiet Wine).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KROVEL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KROVEL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KROVEL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KROVEL_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KROVEL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Wide-character Win32 throughout; wWinMain / wmain entry points.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# -municode (programs start at wmain / wWinMain) is added once the project is set up: CMake's own
# compiler checks link a plain main() and would fail with it.
set(CMAKE_PROJECT_krovel_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/mingw-w64-unicode.cmake)

# Tests and programs run under Wine through this wrapper (ctest and gtest discovery use it).
get_filename_component(KROVEL_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KROVEL_WINE_RUN})
