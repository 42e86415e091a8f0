// Version resource reading and version comparison.
#include "setup/version_check.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kMaxVersionNumbers = 10;
constexpr DWORD kVersionBlockSize = 2048;

}  // namespace

std::string GetFileVersionString(const std::string& fileName) {
  DWORD ignored = 0;
  // The whole block is read even when it is larger than usual: looking values up in a cut block
  // would read past its end.
  const DWORD size = std::max(kVersionBlockSize, GetFileVersionInfoSizeA(fileName.c_str(), &ignored));
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(fileName.c_str(), 0, size, block.data())) return {};
  WORD* translation = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                      &length) ||
      !translation || length < 2 * sizeof(WORD))
    return {};
  char path[64];
  std::snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\FileVersion", translation[0], translation[1]);
  char* text = nullptr;
  if (!VerQueryValueA(block.data(), path, reinterpret_cast<void**>(&text), &length) || !text || length == 0)
    return {};
  return std::string(text, strnlen(text, length));
}

int ParseVersion(const std::string& text, unsigned* numbers, int max) {
  int count = 0;
  unsigned long long value = 0;
  bool inNumber = false;
  for (std::size_t i = 0; i <= text.size() && count < max; ++i) {
    const char c = i < text.size() ? text[i] : '\0';
    if (c >= '0' && c <= '9') {
      // Absurdly long digit runs saturate instead of overflowing.
      value = std::min<unsigned long long>(value * 10 + static_cast<unsigned>(c - '0'), 0xFFFFFFFFull);
      inNumber = true;
    } else if (inNumber) {
      numbers[count++] = static_cast<unsigned>(value);
      value = 0;
      inNumber = false;
    }
  }
  return count;
}

BOOL IsVersionAtLeast(const std::string& installed, const std::string& required) {
  unsigned have[kMaxVersionNumbers];
  unsigned want[kMaxVersionNumbers];
  const int haveCount = ParseVersion(installed, have, kMaxVersionNumbers);
  const int wantCount = ParseVersion(required, want, kMaxVersionNumbers);
  if (haveCount == 0) return FALSE;
  for (int i = 0; i < std::min(haveCount, wantCount); ++i) {
    if (have[i] != want[i]) return have[i] > want[i];
  }
  return haveCount >= wantCount;
}

BOOL IsComctlRecentEnough() {
  return IsVersionAtLeast(GetFileVersionString("Comctl32.dll"), kRequiredComctlVersion);
}
