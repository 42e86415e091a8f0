// Client-area capture through GDI: BitBlt from the window's DC into a top-down 32-bit DIB section.
#include "tests/platform/support/screenshot.h"

#include "tests/platform/support/png_writer.h"

namespace krovel::testbench {

Screenshot CaptureClientArea(HWND window) {
  Screenshot shot;
  RECT client{};
  if (!IsWindow(window) || !GetClientRect(window, &client)) return shot;
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  if (width <= 0 || height <= 0) return shot;
  UpdateWindow(window);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;

  HDC windowDc = GetDC(window);
  HDC memoryDc = CreateCompatibleDC(windowDc);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (memoryDc && bitmap && bits) {
    HGDIOBJ old = SelectObject(memoryDc, bitmap);
    if (BitBlt(memoryDc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY)) {
      GdiFlush();
      const auto* p = static_cast<const std::uint32_t*>(bits);
      shot.width = width;
      shot.height = height;
      shot.pixels.assign(p, p + static_cast<std::size_t>(width) * height);
      for (auto& px : shot.pixels) px &= 0x00FFFFFF;
    }
    SelectObject(memoryDc, old);
  }
  if (bitmap) DeleteObject(bitmap);
  if (memoryDc) DeleteDC(memoryDc);
  ReleaseDC(window, windowDc);
  return shot;
}

bool SaveClientAreaPng(HWND window, const std::wstring& path) {
  const Screenshot shot = CaptureClientArea(window);
  if (shot.Empty()) return false;
  return WriteFileBytes(path, EncodePng(shot.width, shot.height, shot.pixels));
}

}  // namespace krovel::testbench
