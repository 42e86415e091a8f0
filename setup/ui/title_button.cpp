// The title button's drawing: Arial 36 point, heavy italic, in up to thirteen offset layers.
#include "setup/ui/title_button.h"

BEGIN_MESSAGE_MAP(CTitleButton, CButton)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CTitleButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

void CTitleButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC dc;
  dc.Attach(dis->hDC);
  CFont base;
  base.CreatePointFont(360, L"Arial", &dc);
  LOGFONTW lf{};
  base.GetLogFont(&lf);
  lf.lfWeight = 1000;
  lf.lfItalic = TRUE;
  lf.lfWidth = 0;
  lf.lfEscapement = 0;
  lf.lfHeight = lf.lfHeight == 0 ? 20 - 1 : lf.lfHeight - 1;
  CFont font;
  font.CreateFontIndirect(&lf);
  HGDIOBJ before = dc.SelectObject(&font);
  const int mode = dc.SetBkMode(TRANSPARENT);

  const std::wstring text = GetWindowText();
  const RECT& item = dis->rcItem;
  const CSize extent = dc.GetTextExtent(text);
  int x = item.left + (item.right - item.left - extent.cx) / 2;
  int y = item.top + (item.bottom - item.top - extent.cy) / 2;
  auto layer = [&](COLORREF colour, int lx, int ly) {
    dc.SetTextColor(colour);
    dc.TextOut(lx, ly, text);
  };
  if (m_bEmbossed) {
    const int s = (dis->itemState & ODS_SELECTED) ? -1 : 1;
    const int o = 2 * s;
    x += 3;
    y += 3;
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    layer(dark, x - o, y + o);
    layer(dark, x + o, y - o);
    layer(dark, x + o, y + o);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    layer(light, x + s, y - o);
    layer(light, x - o, y + s);
    layer(light, x - o, y - o);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    layer(shadow, x - s, y + s);
    layer(shadow, x + s, y - s);
    layer(shadow, x + s, y + s);
    layer(RGB(0, 0, 255), x, y - s);
    layer(RGB(0, 0, 255), x - s, y);
    layer(RGB(0, 0, 255), x - s, y - s);
  }
  layer(RGB(0, 0, 128), x, y);

  dc.SetBkMode(mode);
  dc.SelectObject(before);
  dc.Detach();
}
