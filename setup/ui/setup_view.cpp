// The setup view's creation (title button, common-controls check) and its painting.
#include "setup/ui/setup_view.h"

#include "platform/classlib/gdi.h"
#include "platform/classlib/library_text.h"
#include "setup/resource.h"
#include "setup/run_program.h"
#include "setup/ui/update_page.h"
#include "setup/version_check.h"

IMPLEMENT_DYNCREATE(CSetupView, CView)

BEGIN_MESSAGE_MAP(CSetupView, CView)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// Arial of `tenthsOfPoint` at `weight` for `dc`.
void MakeArial(CFont& font, int tenthsOfPoint, int weight, CDC* dc) {
  CFont base;
  base.CreatePointFont(tenthsOfPoint, L"Arial", dc);
  LOGFONTW lf{};
  base.GetLogFont(&lf);
  lf.lfWeight = weight;
  font.CreateFontIndirect(&lf);
}

}  // namespace

int CSetupView::OnCreate(LPCREATESTRUCTW cs) {
  if (CView::OnCreate(cs) == -1) return -1;
  m_titleButton.m_bEmbossed = TRUE;
  if (!m_titleButton.Create(AfxLoadString(IDS_PRODUCT_TITLE).c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                            CRect(0, 10, 650, 70), this, IDC_TITLE_BUTTON))
    return -1;
  // Too old common controls: offer the update; without it setup ends here.
  if (!IsComctlRecentEnough() && !RunComctlUpdate(this)) return -1;
  return 0;
}

void CSetupView::OnDestroy() {
  PostQuitMessage(0);
  CView::OnDestroy();
}

void CSetupView::OnDraw(CDC* dc) {
  CRect client;
  GetClientRect(&client);

  // Blue fading to black in 256 bands.
  for (int i = 0; i < 256; ++i) {
    CRect band(client.left, MulDiv(client.bottom, i, 255) + client.top, client.right, 0);
    band.bottom = band.top + client.bottom / 255 + 1;
    dc->FillSolidRect(&band, RGB(0, 0, 255 - i));
  }

  dc->SetBkMode(TRANSPARENT);
  const std::wstring address = AfxLoadString(IDS_MAKER_ADDRESS);
  CFont linkFont;
  MakeArial(linkFont, 180, 800, dc);
  HGDIOBJ before = dc->SelectObject(&linkFont);
  const CSize size = dc->GetTextExtent(address);
  m_linkRect = CRect((client.Width() - size.cx) / 2, client.bottom - 30 - size.cy, 0, client.bottom - 30);
  m_linkRect.right = m_linkRect.left + size.cx;
  auto drawLink = [&](COLORREF colour, int dx, int dy) {
    CRect r = m_linkRect;
    r.OffsetRect(dx, dy);
    dc->SetTextColor(colour);
    dc->DrawText(address, &r, DT_CENTER | DT_SINGLELINE | DT_NOCLIP);
  };
  drawLink(RGB(0, 0, 0), 1, 1);
  drawLink(RGB(0, 0, 0), 2, 2);
  drawLink(m_bNotHovered ? RGB(255, 255, 255) : RGB(0, 0, 255), 0, 0);
  dc->SelectObject(before);

  const std::wstring version = AfxLoadString(IDS_VERSION);
  CFont versionFont;
  versionFont.CreatePointFont(80, L"Arial", dc);
  before = dc->SelectObject(&versionFont);
  const CSize versionSize = dc->GetTextExtent(version);
  dc->SetTextColor(RGB(255, 255, 255));
  dc->TextOut(client.right - 10 - versionSize.cx, client.bottom - 10 - versionSize.cy, version);
  dc->SelectObject(before);
}

void CSetupView::OnMouseMove(UINT, CPoint point) {
  const BOOL over = m_linkRect.PtInRect(point);
  if (over == !m_bNotHovered) return;
  m_bNotHovered = !over;
  InvalidateRect(&m_linkRect);
}

void CSetupView::OnLButtonDown(UINT, CPoint point) {
  if (m_linkRect.PtInRect(point)) RunProgram(AfxLoadStringA(IDS_MAKER_ADDRESS), "", IDS_START_FAILED);
}
