// Screenshots for GUI tests under Wine: a window's client area read back through GDI, its pixels
// for direct checks, and a PNG file for a person to look at when a test fails.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace krovel::testbench {

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, rows top to bottom

  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  bool Empty() const { return pixels.empty(); }
};

// Paints the window (UpdateWindow) and copies its client area; empty when the window has none.
Screenshot CaptureClientArea(HWND window);

// Captures the client area and writes it to `path` as PNG; false if either step fails.
bool SaveClientAreaPng(HWND window, const std::wstring& path);

}  // namespace krovel::testbench
