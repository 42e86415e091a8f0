// Frame windows: creation with the view, layout, activation, command routing and updates, close.
#include "platform/classlib/frame_wnd.h"

#include <commctrl.h>

#include <vector>

#include "platform/classlib/document.h"
#include "platform/classlib/library_text.h"
#include "platform/classlib/view.h"
#include "platform/classlib/win_app.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_ACTIVATE()
  ON_WM_INITMENUPOPUP()
  ON_WM_HELPINFO()
  ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

BOOL CFrameWnd::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* context) {
  m_nIDHelp = id;
  std::wstring title;
  if (AfxLoadString(id, title))
    m_strTitle = title.substr(0, title.find(L'\n'));
  else if (CWinApp* app = AfxGetApp())
    m_strTitle = app->m_strAppName;
  HINSTANCE instance = AfxGetResourceHandle();
  HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(id));
  HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(id));
  m_bAddToTitle = (style & FWS_ADDTOTITLE) != 0;
  style &= ~FWS_ADDTOTITLE;
  m_hMenuDefault = menu;
  LPCWSTR cls = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW),
                                    reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), icon);
  HWND owner = AfxSafeHwnd(parent);
  if (!CreateEx(0, cls, m_strTitle.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                owner, menu, context))
    return FALSE;  // the frame has deleted itself if its window existed
  if (menu && ::GetMenu(m_hWnd) != menu) {
    // PreCreateWindow dropped the menu bar.
    DestroyMenu(menu);
    m_hMenuDefault = nullptr;
  }
  return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTW& cs) { return CWnd::PreCreateWindow(cs); }

void CFrameWnd::PostNcDestroy() { delete this; }

int CFrameWnd::OnCreate(LPCREATESTRUCTW cs) {
  if (Default() == -1) return -1;
  auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
  if (!OnCreateClient(cs, context)) return -1;
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTW, CCreateContext* context) {
  if (!context || !context->m_pNewViewClass) return TRUE;
  return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
  CObject* object = context->m_pNewViewClass->CreateObject();
  auto* view = dynamic_cast<CWnd*>(object);
  if (!view) {
    delete object;
    return nullptr;
  }
  CRect none(0, 0, 0, 0);
  // A failed Create has deleted the view already (PostNcDestroy).
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, none, this, id, context)) return nullptr;
  return view;
}

void CFrameWnd::RecalcLayout(BOOL) {
  HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
  if (!pane) return;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  ::MoveWindow(pane, client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
}

void CFrameWnd::ActivateFrame(int cmdShow) {
  if (cmdShow == -1) {
    CWinApp* app = AfxGetApp();
    cmdShow = (app && app->m_pMainWnd == this) ? app->m_nCmdShow : SW_SHOW;
    if (::IsWindowVisible(m_hWnd) && cmdShow != SW_HIDE) cmdShow = SW_SHOW;
  }
  ShowWindow(cmdShow);
  if (cmdShow != SW_HIDE && cmdShow != SW_MINIMIZE && cmdShow != SW_SHOWMINNOACTIVE) {
    ::BringWindowToTop(m_hWnd);
  }
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible) {
  if (!m_pViewActive)
    if (auto* view = dynamic_cast<CView*>(FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))))
      SetActiveView(view, FALSE);
  // Every view below the frame, in window order.
  std::vector<HWND> views;
  EnumChildWindows(
      m_hWnd,
      [](HWND h, LPARAM list) -> BOOL {
        if (dynamic_cast<CView*>(CWnd::FromHandlePermanent(h)))
          reinterpret_cast<std::vector<HWND>*>(list)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&views));
  HWND self = m_hWnd;
  for (HWND h : views)
    if (::IsWindow(h)) ::SendMessageW(h, WM_INITIALUPDATE, 0, 0);
  if (!::IsWindow(self)) return;  // the frame went away during the update
  if (makeVisible) {
    ActivateFrame();
    if (m_pViewActive) m_pViewActive->OnActivateView(TRUE, m_pViewActive, m_pViewActive);
  }
  (void)doc;
  OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  std::wstring text = m_strTitle;
  CDocument* doc = GetActiveDocument();
  if (addToTitle && m_bAddToTitle && doc && !doc->GetTitle().empty()) text += L" - " + doc->GetTitle();
  if (GetWindowText() != text) SetWindowText(text);
}

void CFrameWnd::OnIdleUpdateCmdUI() {
  if (!m_hWnd) return;
  std::vector<HWND> toolbars;
  EnumChildWindows(
      m_hWnd,
      [](HWND h, LPARAM list) -> BOOL {
        wchar_t cls[64] = L"";
        GetClassNameW(h, cls, 64);
        if (lstrcmpiW(cls, TOOLBARCLASSNAMEW) == 0) reinterpret_cast<std::vector<HWND>*>(list)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&toolbars));
  for (HWND bar : toolbars) {
    int count = static_cast<int>(::SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      TBBUTTON button{};
      if (!::SendMessageW(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button))) continue;
      if ((button.fsStyle & (BTNS_SEP | BTNS_DROPDOWN | BTNS_WHOLEDROPDOWN)) || button.idCommand == 0) continue;
      CCmdUI ui = CCmdUI::ForToolbarButton(bar, static_cast<UINT>(button.idCommand));
      ui.m_nIndex = static_cast<UINT>(i);
      ui.DoUpdate(this, TRUE);
    }
  }
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
  CView* old = m_pViewActive;
  if (view == old) return;
  m_pViewActive = view;
  if (!notify) return;
  if (old) old->OnActivateView(FALSE, view, old);
  if (view) view->OnActivateView(TRUE, view, old);
}

CDocument* CFrameWnd::GetActiveDocument() { return m_pViewActive ? m_pViewActive->GetDocument() : nullptr; }

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) {
  if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::OnClose() {
  CDocument* doc = GetActiveDocument();
  if (doc && !doc->CanCloseFrame(this)) return;
  HWND self = m_hWnd;
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    app->CloseAllDocuments(FALSE);  // destroys this frame with the document's views
    if (!::IsWindow(self)) return;
  }
  DestroyWindow();
}

void CFrameWnd::OnDestroy() { Default(); }

void CFrameWnd::OnSize(UINT type, int, int) {
  Default();
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd*) {
  if (m_pViewActive && m_pViewActive->m_hWnd)
    m_pViewActive->SetFocus();
  else
    Default();
}

void CFrameWnd::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  bool ownedPopup = false;
  if (state == WA_INACTIVE && other && other->m_hWnd)
    for (HWND h = ::GetWindow(other->m_hWnd, GW_OWNER); h; h = ::GetWindow(h, GW_OWNER))
      if (h == m_hWnd) ownedPopup = true;
  // Only the flag: whoever draws the caption (a hook of the program's) decides what it means.
  if (ownedPopup)
    m_nFlags |= WF_STAYACTIVE;
  else
    m_nFlags &= ~WF_STAYACTIVE;
  Default();
  if (state != WA_INACTIVE && !minimized && m_pViewActive && m_pViewActive->m_hWnd) m_pViewActive->SetFocus();
}

void CFrameWnd::OnInitMenuPopup(HMENU popup, UINT, BOOL sysMenu) {
  Default();
  if (sysMenu) return;
  int count = GetMenuItemCount(popup);
  for (int i = 0; i < count; ++i) {
    UINT id = GetMenuItemID(popup, i);
    if (id == 0 || id == static_cast<UINT>(-1)) continue;  // separators and submenus
    CCmdUI ui = CCmdUI::ForMenu(popup, static_cast<UINT>(i), id);
    ui.DoUpdate(this, m_bAutoMenuEnable);
  }
}

BOOL CFrameWnd::OnHelpInfo(HELPINFO*) {
  OnHelp();
  return TRUE;
}

void CFrameWnd::OnHelp() {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(0, HELP_CONTENTS);
}
