// The bench's screenshot helper: a window painted in known colours reads back as those colours,
// and the PNG written for it has the expected header.
#include <windows.h>

#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/support/message_pump.h"
#include "tests/platform/support/screenshot.h"

namespace {

// Left half red, right half blue.
LRESULT CALLBACK PaintedWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    RECT left = rc, right = rc;
    left.right = right.left = rc.right / 2;
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &left, red);
    FillRect(dc, &right, blue);
    DeleteObject(red);
    DeleteObject(blue);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

TEST(wine_bench, screenshot_reads_back_client_area) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = PaintedWindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"KrovelScreenshotTest";
  RegisterClassW(&wc);
  HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"shot", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150,
                              nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(hwnd, nullptr);
  krovel::testbench::PumpPending();

  const auto shot = krovel::testbench::CaptureClientArea(hwnd);
  ASSERT_FALSE(shot.Empty());
  RECT rc;
  GetClientRect(hwnd, &rc);
  EXPECT_EQ(shot.width, rc.right);
  EXPECT_EQ(shot.height, rc.bottom);
  EXPECT_EQ(shot.At(2, 2), 0xFF0000u);
  EXPECT_EQ(shot.At(shot.width - 3, shot.height - 3), 0x0000FFu);

  const std::wstring path = std::wstring(L"" KROVEL_TEST_TMP) + L"/screenshot.png";
  ASSERT_TRUE(krovel::testbench::SaveClientAreaPng(hwnd, path));
  DestroyWindow(hwnd);

  FILE* f = _wfopen(path.c_str(), L"rb");
  ASSERT_NE(f, nullptr);
  unsigned char head[24] = {};
  const size_t n = fread(head, 1, sizeof(head), f);
  fclose(f);
  ASSERT_EQ(n, sizeof(head));
  EXPECT_EQ(head[1], 'P');
  EXPECT_EQ(head[12], 'I');  // first chunk IHDR with the window's size
  EXPECT_EQ((head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19], shot.width);
  EXPECT_EQ((head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23], shot.height);
}
