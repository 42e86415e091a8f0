# The Wine test bench of the Windows tree: GoogleTest built once with mingw, and krovel_wine_test()
# to add a Win32 GoogleTest program that ctest runs under Wine through scripts/wine-run.sh.
#
# Use (any CMakeLists.txt of the Windows tree; platform/CMakeLists.txt includes this file first):
#   krovel_wine_test(krovel_tests_app
#     SOURCES a_test.cpp b_test.cpp app.rc     # .rc files are compiled by windres
#     LIBS    krovel_classlib krovel_core      # linked before GoogleTest
#     [GUI]                                    # tests that show windows / need focus: RUN_SERIAL
#     [GMOCK]                                  # link GoogleMock too
#     [TIMEOUT seconds]                        # per test case, default 90 (wine-run.sh stops at 60)
#     [SCREEN 240x320])                        # virtual screen size (default 1280x1024); the cases
#                                              # carry the label screen-240x320 and get a session of
#                                              # that size
# The program gets wmain (error dialogs off) from the bench, GoogleTest, and krovel_wine_support
# from tests/platform/support:
#   screenshot.h    CaptureClientArea(hwnd) -> pixels 0x00RRGGBB, SaveClientAreaPng(hwnd, L"Z:/...png");
#                   GetDesktopWindow() captures popups and menus too
#   message_pump.h  PumpPending(), PumpUntil(condition, ms): wait for what a test expects
# Compile definitions: KROVEL_ROM_DIR (bin/, where the ROM images are) and KROVEL_TEST_TMP (a folder
# of the program's own), both Windows paths ("Z:/work/..."): Unix paths do not resolve under Wine.
# Tests are discovered when ctest runs (DISCOVERY_MODE PRE_TEST), so the build never starts Wine.
# The toolchain defines UNICODE, _UNICODE, NOMINMAX and WIN32_LEAN_AND_MEAN: include <mmsystem.h>,
# <commdlg.h>, <shellapi.h> and the like explicitly. Programs start at wmain / wWinMain (-municode).
#
# Run the tests:   bash scripts/test-windows.sh                 (configure, build and run build/win;
#                  KROVEL_WIN_BUILD=build/other picks another folder)
#   or by hand:    cmake -S . -B build/x -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
#                  cmake --build build/x && bash scripts/wine-session.sh ctest --test-dir build/x -j2
#   one program:   bash scripts/wine-run.sh build/x/bin/krovel_tests_app.exe --gtest_filter='a.*'
# wine-session.sh sets up one prefix, Xvfb, wineserver and sound for everything it runs; wine-run.sh
# on its own opens a session per program (about 2.5 s each). KROVEL_WINE_TIMEOUT (s) overrides 60.
include_guard(GLOBAL)

set(KROVEL_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "Debian's googletest sources")

# GoogleTest and GoogleMock from source, once for the whole tree (gtest-all.cc is the slow file).
add_library(krovel_gtest STATIC ${KROVEL_GTEST_SOURCE_DIR}/googletest/src/gtest-all.cc)
target_include_directories(krovel_gtest SYSTEM PUBLIC ${KROVEL_GTEST_SOURCE_DIR}/googletest/include
  PRIVATE ${KROVEL_GTEST_SOURCE_DIR}/googletest)
target_compile_options(krovel_gtest PRIVATE -w)
add_library(krovel_gmock STATIC EXCLUDE_FROM_ALL ${KROVEL_GTEST_SOURCE_DIR}/googlemock/src/gmock-all.cc)
target_include_directories(krovel_gmock SYSTEM PUBLIC ${KROVEL_GTEST_SOURCE_DIR}/googlemock/include
  PRIVATE ${KROVEL_GTEST_SOURCE_DIR}/googlemock)
target_link_libraries(krovel_gmock PUBLIC krovel_gtest)
target_compile_options(krovel_gmock PRIVATE -w)

set(KROVEL_WINE_SUPPORT_DIR ${CMAKE_SOURCE_DIR}/tests/platform/support)
add_library(krovel_gtest_wmain STATIC ${KROVEL_WINE_SUPPORT_DIR}/gtest_wmain.cpp)
target_link_libraries(krovel_gtest_wmain PUBLIC krovel_gtest)
file(GLOB KROVEL_WINE_SUPPORT_SOURCES CONFIGURE_DEPENDS ${KROVEL_WINE_SUPPORT_DIR}/*.cpp)
list(REMOVE_ITEM KROVEL_WINE_SUPPORT_SOURCES ${KROVEL_WINE_SUPPORT_DIR}/gtest_wmain.cpp)
add_library(krovel_wine_support STATIC ${KROVEL_WINE_SUPPORT_SOURCES})
target_link_libraries(krovel_wine_support PUBLIC krovel_gtest gdi32 user32)

function(krovel_wine_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "GUI;GMOCK" "TIMEOUT;SCREEN" "SOURCES;LIBS")
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "krovel_wine_test(${name}): no SOURCES")
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 90)
  endif()
  add_executable(${name} ${arg_SOURCES})
  set(mock)
  if(arg_GMOCK)
    set(mock krovel_gmock)
  endif()
  # The libraries under test first, then the bench; a program that defines its own wmain keeps it.
  target_link_libraries(${name} PRIVATE ${arg_LIBS} krovel_wine_support ${mock} krovel_gtest_wmain krovel_gtest)
  set(tmp ${CMAKE_CURRENT_BINARY_DIR}/${name}-tmp)
  file(MAKE_DIRECTORY ${tmp})
  target_compile_definitions(${name} PRIVATE KROVEL_ROM_DIR="Z:${CMAKE_BINARY_DIR}/bin"
    KROVEL_TEST_TMP="Z:${tmp}")
  set(props TIMEOUT ${arg_TIMEOUT} LABELS wine)
  if(arg_SCREEN)
    # One label only: a list would not survive the discovery's property list.
    set(props TIMEOUT ${arg_TIMEOUT} LABELS screen-${arg_SCREEN} ENVIRONMENT KROVEL_SCREEN=${arg_SCREEN})
  endif()
  if(arg_GUI)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  include(GoogleTest)  # here, not above: it leaves a directory-scoped variable the discovery needs
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} PROPERTIES ${props})
endfunction()
