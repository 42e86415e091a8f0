// GDI wrappers and owner-drawn buttons: fills and 3-D frames on a memory surface, point fonts,
// and a bitmap button drawn through the parent's reflected WM_DRAWITEM in each state.
#include <gtest/gtest.h>

#include "test_app.h"

namespace {

// A memory surface of w x h pixels, 32 bits per pixel.
struct Surface {
  Surface(int w, int h) {
    dc.CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap.Attach(CreateDIBSection(dc.m_hDC, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    old = dc.SelectObject(&bitmap);
  }
  ~Surface() { dc.SelectObject(old); }
  COLORREF At(int x, int y) const { return GetPixel(dc.m_hDC, x, y); }
  CDC dc;
  CBitmap bitmap;
  HGDIOBJ old = nullptr;
};

TEST(classlib_gdi, fills_and_3d_frames) {
  Surface s(10, 8);
  s.dc.SetBkColor(RGB(1, 2, 3));
  s.dc.FillSolidRect(0, 0, 10, 8, RGB(128, 128, 128));
  EXPECT_EQ(s.dc.GetBkColor(), RGB(1, 2, 3)) << "the background colour is left as it was";
  CRect box(1, 1, 9, 7);
  s.dc.Draw3dRect(&box, RGB(255, 255, 255), RGB(0, 0, 0));
  EXPECT_EQ(s.At(1, 1), RGB(255, 255, 255));  // top left
  EXPECT_EQ(s.At(8, 1), RGB(0, 0, 0));        // top right belongs to the right edge
  EXPECT_EQ(s.At(1, 6), RGB(0, 0, 0));        // bottom left belongs to the bottom edge
  EXPECT_EQ(s.At(4, 1), RGB(255, 255, 255));
  EXPECT_EQ(s.At(1, 4), RGB(255, 255, 255));
  EXPECT_EQ(s.At(4, 4), RGB(128, 128, 128));  // inside untouched
  EXPECT_EQ(s.At(0, 0), RGB(128, 128, 128));  // outside untouched
  CBrush red(RGB(255, 0, 0));
  CRect cell(4, 4, 5, 5);
  s.dc.FillRect(&cell, &red);
  EXPECT_EQ(s.At(4, 4), RGB(255, 0, 0));
}

TEST(classlib_gdi, point_fonts_use_tenths_of_a_point) {
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(100, L"Arial"));
  LOGFONTW lf{};
  ASSERT_EQ(font.GetLogFont(&lf), static_cast<int>(sizeof(lf)));
  HDC screen = GetDC(nullptr);
  int expected = -MulDiv(GetDeviceCaps(screen, LOGPIXELSY), 100, 720);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(lf.lfHeight, expected);
  EXPECT_STREQ(lf.lfFaceName, L"Arial");

  // Indirect: the height of the record is read as tenths of a point as well.
  lf.lfHeight = 140;
  CFont bigger;
  ASSERT_TRUE(bigger.CreatePointFontIndirect(&lf));
  LOGFONTW back{};
  bigger.GetLogFont(&back);
  EXPECT_LT(back.lfHeight, expected) << "14 points are taller than 10";
}

class CParent : public CWnd {};

TEST(classlib_controls, bitmap_button_draws_the_bitmap_of_its_state) {
  TestApp app;
  CParent parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  CBitmapButton button;
  ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 14, 14), &parent, 1003));
  Surface up(4, 4), down(4, 4), focus(4, 4);
  up.dc.FillSolidRect(0, 0, 4, 4, RGB(255, 0, 0));
  down.dc.FillSolidRect(0, 0, 4, 4, RGB(0, 0, 255));
  focus.dc.FillSolidRect(0, 0, 4, 4, RGB(0, 255, 0));
  // Bitmaps stay selected in their surfaces; the button only copies from them.
  auto copy = [](Surface& from) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP b = CreateCompatibleBitmap(from.dc.m_hDC, 4, 4);
    HGDIOBJ o = SelectObject(dc, b);
    BitBlt(dc, 0, 0, 4, 4, from.dc.m_hDC, 0, 0, SRCCOPY);
    SelectObject(dc, o);
    DeleteDC(dc);
    return b;
  };
  button.m_bitmap.Attach(copy(up));
  button.m_bitmapSel.Attach(copy(down));
  button.m_bitmapFocus.Attach(copy(focus));

  struct Case {
    UINT state;
    COLORREF expected;
  } cases[] = {{0, RGB(255, 0, 0)},
               {ODS_SELECTED, RGB(0, 0, 255)},
               {ODS_FOCUS, RGB(0, 255, 0)},
               {ODS_SELECTED | ODS_FOCUS, RGB(0, 0, 255)},
               {ODS_DISABLED, RGB(255, 0, 0)}};
  for (const Case& c : cases) {
    Surface target(4, 4);
    target.dc.FillSolidRect(0, 0, 4, 4, RGB(9, 9, 9));
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = 1003;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = c.state;
    dis.hwndItem = button.m_hWnd;
    dis.hDC = target.dc.m_hDC;
    dis.rcItem = CRect(0, 0, 4, 4);
    EXPECT_EQ(parent.SendMessage(WM_DRAWITEM, 1003, reinterpret_cast<LPARAM>(&dis)), TRUE);
    EXPECT_EQ(target.At(2, 2), c.expected) << "state " << c.state;
  }
  parent.DestroyWindow();
}

TEST(classlib_controls, image_list_from_missing_bitmap_fails) {
  CImageList images;
  EXPECT_FALSE(images.Create(9999, 13, 1, RGB(192, 192, 192)));
  EXPECT_EQ(images.GetImageCount(), 0);
  EXPECT_TRUE(images.Create(16, 16, ILC_COLOR24, 2, 1));
  EXPECT_EQ(images.GetImageCount(), 0);
}

}  // namespace
