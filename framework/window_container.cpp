// CWindowContainer: slots and layout of the contained windows, and the routing of keys, commands,
// focus and owner-draw messages to them.
#include "framework/window_container.h"

#include "framework/app_model.h"
#include "framework/app_ui.h"
#include "framework/contained_window.h"

IMPLEMENT_DYNCREATE(CWindowContainer, CView)

BEGIN_MESSAGE_MAP(CWindowContainer, CView)
  ON_WM_SETFOCUS()
  ON_WM_SIZE()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_MESSAGE(WM_DRAWITEM, OnDrawItemMessage)
  ON_MESSAGE(WM_MEASUREITEM, OnMeasureItemMessage)
  ON_MESSAGE(WM_COMPAREITEM, OnCompareItemMessage)
  ON_MESSAGE(WM_DELETEITEM, OnDeleteItemMessage)
END_MESSAGE_MAP()

namespace {

// Virtual keys that WM_KEYDOWN routes to the active window (inclusive ranges). Letters, digits,
// punctuation, space, Enter, Backspace, Tab, Escape and the modifiers come again as characters
// or are not wanted.
struct KeyRange {
  UINT first, last;
};
constexpr KeyRange kRoutedKeys[] = {
    {1, 1},      // left button
    {3, 3},      // cancel
    {12, 12},    // clear
    {33, 41},    // page up, page down, end, home, left, up, right, down, select
    {43, 44},    // execute, print screen
    {47, 47},    // help
    {91, 93},    // left and right system keys, application key
    {96, 135},   // keypad 0-9, multiply, add, separator, subtract, decimal, divide, F1-F24
    {144, 145},  // num lock, scroll lock
    {246, 253},  // attention, cursor select, extend selection, erase end of field, play, zoom, no name, PA1
};

}  // namespace

bool CWindowContainer::IsRoutedVirtualKey(UINT vk) {
  for (const KeyRange& r : kRoutedKeys)
    if (vk >= r.first && vk <= r.last) return true;
  return false;
}

CWindowContainer::CWindowContainer() = default;

CWindowContainer::~CWindowContainer() {
  // Windows still alive must not report back to a container that is gone.
  for (CContainedWindow* w : m_pWindows)
    if (w) w->DetachFromContainer(this);
}

BOOL CWindowContainer::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                              UINT id, CCreateContext* context) {
  // A failed creation has deleted this object already (PostNcDestroy).
  if (!CView::Create(className, windowName, style, rect, parent, id, context)) return FALSE;
  m_pFrame = parent && parent->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(parent) : nullptr;
  if (parent && parent->IsKindOf(RUNTIME_CLASS(CAppUI))) static_cast<CAppUI*>(parent)->m_pView = this;
  m_nSlots = 0;
  m_nLayoutMode = -1;
  CreateContainedWindows(m_pFrame);
  return TRUE;
}

void CWindowContainer::LoadState(SettingsStream& stream) {
  for (int i = 0; i < m_nWindows; ++i)
    if (m_pWindows[i]) m_pWindows[i]->LoadState(stream);
}

void CWindowContainer::SaveState(SettingsStream& stream) {
  for (int i = 0; i < m_nWindows; ++i)
    if (m_pWindows[i]) m_pWindows[i]->SaveState(stream);
}

void CWindowContainer::SuspendEmulation(BOOL) {}

CRect CWindowContainer::GetLayoutRect() {
  CRect r;
  if (m_hWnd) GetClientRect(&r);
  return r;
}

CRect CWindowContainer::GetLayoutRect(int) { return GetLayoutRect(); }

void CWindowContainer::OnActiveWindowChanged(int, BOOL) {}

void CWindowContainer::SelectLayout(int) {}

void CWindowContainer::CreateContainedWindows(CFrameWnd*) {}

LRESULT CWindowContainer::OnUnhandledKey(BOOL, UINT, UINT, UINT) { return 0; }

void CWindowContainer::ComputeLayout() {
  const int n = CountShownSlots();
  if (n == 0) return;
  const CRect layout = GetLayoutRect();
  const int width = layout.right - layout.left;
  int k = 0;
  for (int i = 0; i < m_nSlots; ++i) {
    if (!m_bSlotShown[i]) continue;
    m_rcSlot[i] = CRect(layout.left + k * width / n, layout.top, layout.left + (k + 1) * width / n, layout.bottom);
    ++k;
  }
}

void CWindowContainer::AddWindow(CContainedWindow* w) {
  if (m_nWindows < kMaxWindows) m_pWindows[m_nWindows++] = w;
  // The container stays behind its siblings; its position is reset, its size kept.
  if (m_hWnd) SetWindowPos(HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void CWindowContainer::PlaceWindow(int slot, CContainedWindow* w) {
  if (InSlots(slot) && m_nSlots < kMaxWindows) {
    m_pSlotWindow[slot] = w;
    ++m_nSlots;
  }
  AddWindow(w);
}

void CWindowContainer::DetachWindow(CContainedWindow* w) {
  for (auto& entry : m_pWindows)
    if (entry == w) entry = nullptr;
  for (auto& entry : m_pSlotWindow)
    if (entry == w) entry = nullptr;
}

CContainedWindow* CWindowContainer::GetListedWindow(int index) const {
  if (m_nWindows == 0 || index < 0 || index >= m_nWindows) return nullptr;
  return m_pWindows[index];
}

int CWindowContainer::CountShownSlots() const {
  int n = 0;
  for (int i = 0; i < m_nSlots; ++i)
    if (m_bSlotShown[i]) ++n;
  return n;
}

void CWindowContainer::RepositionWindows() {
  if (m_nSlots != 0) ComputeLayout();
  for (int i = 0; i < m_nSlots; ++i) {
    CContainedWindow* w = m_pSlotWindow[i];
    if (!w || !w->m_hWnd) continue;
    if (m_bSlotShown[i]) {
      CRect r = m_rcSlot[i];
      r.OffsetRect(GetLayoutRect().TopLeft());
      CRect before;
      w->GetClientRect(&before);
      w->MoveWindow(&r, TRUE);
      w->ShowWindow(SW_SHOW);
      CRect after;
      w->GetClientRect(&after);
      if (after.Width() != before.Width() || after.Height() != before.Height()) w->Invalidate(TRUE);
      if (i == m_nActive) w->SetFocus();
    } else {
      w->ShowWindow(SW_HIDE);
    }
  }
  if (m_hWnd) Invalidate(TRUE);
}

void CWindowContainer::SetLayoutMode(int mode) {
  for (int i = 0; i < m_nSlots; ++i) m_bSlotShown[i] = FALSE;
  SelectLayout(mode);
  m_nLayoutMode = mode;
  RepositionWindows();
}

void CWindowContainer::ActivateWindow(int index, BOOL force) {
  if (index == m_nActive && !force) return;
  m_nActive = index;
  OnActiveWindowChanged(index, force);
  if (CContainedWindow* w = GetSlotWindow(index); w && w->m_hWnd) w->SetFocus();
}

BOOL CWindowContainer::RouteKey(BOOL isChar, UINT key, UINT repeat, UINT flags, LRESULT* result) {
  if (!isChar && !IsRoutedVirtualKey(key)) return FALSE;
  CContainedWindow* w = GetActiveContained();
  if (!w) return FALSE;
  LRESULT r = 0;
  if (!w->HandleKey(isChar, key, repeat, flags)) r = OnUnhandledKey(isChar, key, repeat, flags);
  if (result) *result = r;
  return TRUE;
}

void CWindowContainer::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  LRESULT result = 0;
  if (!RouteKey(FALSE, key, repeat, flags, &result)) Default();
}

void CWindowContainer::OnChar(UINT key, UINT repeat, UINT flags) {
  LRESULT result = 0;
  if (!RouteKey(TRUE, key, repeat, flags, &result)) Default();
}

void CWindowContainer::OnSetFocus(CWnd*) {
  CContainedWindow* w = GetActiveContained();
  if (w && w->m_hWnd)
    w->SetFocus();
  else
    Default();
}

void CWindowContainer::OnSize(UINT, int, int) {
  Default();
  RepositionWindows();
}

BOOL CWindowContainer::OnCmdMsg(UINT id, int code, void* extra, CmdHandlerInfo* handlerInfo) {
  if (CContainedWindow* w = GetActiveContained(); w && w->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  return CView::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CWindowContainer::PreCreateWindow(CREATESTRUCTW& cs) { return CView::PreCreateWindow(cs); }

void CWindowContainer::OnInitialUpdate() {
  m_pModel = GetDocument();
  for (int i = 0; i < m_nWindows; ++i)
    if (m_pWindows[i]) m_pWindows[i]->SetModel(m_pModel);
  int mode = 0;
  if (m_pModel && m_pModel->IsKindOf(RUNTIME_CLASS(CAppModel)))
    mode = static_cast<CAppModel*>(m_pModel)->GetLayoutMode();
  SelectLayout(mode);
  RepositionWindows();
  OnUpdate(this, 0, nullptr);
}

void CWindowContainer::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) {
  CView::OnActivateView(activate, activateView, deactiveView);
}

void CWindowContainer::OnUpdate(CView*, LPARAM, CObject*) {}

void CWindowContainer::OnDraw(CDC*) {}

LRESULT CWindowContainer::OnOwnerDraw(UINT message, WPARAM wParam, LPARAM lParam) {
  const UINT id = static_cast<UINT>(wParam);
  if (id == 0) return Default();
  for (int i = 0; i < m_nWindows; ++i) {
    CContainedWindow* w = m_pWindows[i];
    if (w && w->m_hWnd && static_cast<UINT>(w->GetDlgCtrlID()) == id) {
      m_nLastItemResult = ::SendMessageW(w->m_hWnd, message, wParam, lParam);
      break;
    }
  }
  return message == WM_COMPAREITEM ? m_nLastItemResult : TRUE;
}

LRESULT CWindowContainer::OnDrawItemMessage(WPARAM wParam, LPARAM lParam) {
  return OnOwnerDraw(WM_DRAWITEM, wParam, lParam);
}

LRESULT CWindowContainer::OnMeasureItemMessage(WPARAM wParam, LPARAM lParam) {
  return OnOwnerDraw(WM_MEASUREITEM, wParam, lParam);
}

LRESULT CWindowContainer::OnCompareItemMessage(WPARAM wParam, LPARAM lParam) {
  return OnOwnerDraw(WM_COMPAREITEM, wParam, lParam);
}

LRESULT CWindowContainer::OnDeleteItemMessage(WPARAM wParam, LPARAM lParam) {
  return OnOwnerDraw(WM_DELETEITEM, wParam, lParam);
}
