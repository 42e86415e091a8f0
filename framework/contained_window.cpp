// CContainedWindow: creation inside a container, key hand-over to the container, the settings
// share (font size and face), and the zoomable point font.
#include "framework/contained_window.h"

#include "framework/settings_stream.h"
#include "framework/window_container.h"

IMPLEMENT_DYNCREATE(CContainedWindow, CWnd)

BEGIN_MESSAGE_MAP(CContainedWindow, CWnd)
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
END_MESSAGE_MAP()

CContainedWindow::CContainedWindow() = default;

CContainedWindow::~CContainedWindow() = default;

BOOL CContainedWindow::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                              UINT id, CCreateContext* context) {
  auto* container = parent && parent->IsKindOf(RUNTIME_CLASS(CWindowContainer))
                        ? static_cast<CWindowContainer*>(parent)
                        : nullptr;
  if (!container) return FALSE;
  m_pContainer = container;
  m_pFrame = container->GetFrame();
  m_pModel = container->GetModel();
  return CWnd::Create(className, windowName, style, rect, parent, id, context);
}

void CContainedWindow::PostNcDestroy() {
  if (m_pContainer) m_pContainer->DetachWindow(this);
  CWnd::PostNcDestroy();
  // The window owns its object: it goes with the window.
  delete this;
}

void CContainedWindow::LoadState(SettingsStream& stream) {
  int size = static_cast<int>(stream.ReadNumber());
  std::wstring face = stream.ReadText();
  SetFont(size, face.c_str());
}

void CContainedWindow::SaveState(SettingsStream& stream) {
  stream.WriteNumber(static_cast<DWORD>(m_zoomer.GetCurrentValue()));
  std::wstring face;
  if (m_pFont && m_pFont->GetSafeHandle()) {
    LOGFONTW lf{};
    if (m_pFont->GetLogFont(&lf)) face = lf.lfFaceName;
  }
  stream.WriteText(face);
}

void CContainedWindow::Suspend(BOOL) {}

BOOL CContainedWindow::HandleKey(BOOL, UINT, UINT, UINT) { return FALSE; }

void CContainedWindow::SetFont(int size, const wchar_t* faceName) {
  m_pFont = std::make_unique<CFont>();
  m_pFont->CreatePointFont(size, faceName ? faceName : L"");
  SetZoomValue(size);
}

BOOL CContainedWindow::SetZoomValue(int size) {
  m_zoomer.SelectNearest(size);
  return SetZoomIndex(m_zoomer.GetIndex());
}

BOOL CContainedWindow::SetZoomIndex(int index) {
  if (index == m_zoomer.GetIndex()) return FALSE;
  m_zoomer.SetIndex(index);
  ApplyZoom();
  return TRUE;
}

void CContainedWindow::ApplyZoom() {
  LOGFONTW lf{};
  if (m_pFont && m_pFont->GetSafeHandle()) m_pFont->GetLogFont(&lf);
  lf.lfHeight = m_zoomer.GetCurrentValue();
  m_pFont = std::make_unique<CFont>();
  m_pFont->CreatePointFontIndirect(&lf);
}

void CContainedWindow::SetZoomLevels(int count, const int* sizes) {
  const int remembered = m_zoomer.GetCurrentValue();
  m_zoomer.SetCount(count);
  for (int i = 0; i < count && sizes; ++i) m_zoomer.SetValue(i, sizes[i]);
  HFONT shown = m_hWnd ? GetFont() : nullptr;
  if (shown) {
    LOGFONTW lf{};
    if (::GetObjectW(shown, sizeof lf, &lf)) {
      // The face name is copied: SetFont deletes the font it may have come from.
      std::wstring face = lf.lfFaceName;
      SetFont(remembered, face.c_str());
    }
  }
}

void CContainedWindow::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  LRESULT result = 0;
  if (!m_pContainer || !m_pContainer->RouteKey(FALSE, key, repeat, flags, &result)) Default();
}

void CContainedWindow::OnChar(UINT key, UINT repeat, UINT flags) {
  LRESULT result = 0;
  if (!m_pContainer || !m_pContainer->RouteKey(TRUE, key, repeat, flags, &result)) Default();
}
