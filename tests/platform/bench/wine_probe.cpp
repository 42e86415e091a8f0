// Probe run by scripts/test-windows.sh: exits with the number given, after checking it is a 64-bit
// program, so a bench that silently runs nothing (or a 32-bit build) cannot pass.
#include <cstdlib>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (sizeof(void*) != 8 || argc < 2) return 99;
  return static_cast<int>(std::wcstol(argv[1], nullptr, 10));
}
