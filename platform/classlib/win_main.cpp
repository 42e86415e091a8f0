// The programs' entry point: hands over to AfxWinMain, which runs the global application object.
// Built as its own object library (krovel_classlib_main), since a program's entry point cannot be
// taken from a static library.
#include <windows.h>

#include "platform/classlib/win_app.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR cmdLine, int cmdShow) {
  return AfxWinMain(instance, previous, cmdLine, cmdShow);
}
