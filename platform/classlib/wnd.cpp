// Window objects: the handle maps, the creation hook, the common window procedure, message
// dispatch through the tables, the modal loop and the thin wrappers.
#include "platform/classlib/wnd.h"

#include <memory>
#include <new>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include "platform/classlib/exceptions.h"
#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/gdi.h"
#include "platform/classlib/library_text.h"
#include "platform/classlib/win_app.h"

// Binds CWnd objects to window handles and turns window messages into method calls. Creation runs
// under a thread hook that subclasses the new window before WM_NCCREATE reaches it. KclWindowProc
// then looks the object up in the permanent map and calls WindowProc, which tries OnWndMsg and
// falls back to DefWindowProc. g_currentMsg is shared by all of this: Default replays it and
// exception reporting reads it. WM_NCDESTROY undoes the binding and ends in PostNcDestroy, after
// which the object may no longer exist.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

namespace {

// The programs have one user-interface thread; the maps belong to it.
std::unordered_map<HWND, CWnd*>& PermanentMap() {
  // Created on first use, so it is ready even for a CWnd made during static initialisation. The
  // map does not own the objects it points to.
  static std::unordered_map<HWND, CWnd*> map;
  return map;
}

// Unlike the permanent map, this one owns its wrappers; erasing an entry deletes the object.
std::unordered_map<HWND, std::unique_ptr<CWnd>>& TempMap() {
  static std::unordered_map<HWND, std::unique_ptr<CWnd>> map;
  return map;
}

CWnd* g_creating = nullptr;  // the object whose window CreateWindowEx is making
HHOOK g_cbtHook = nullptr;
// Counts nested creations, so that they share one hook: the outermost installs it and the
// outermost removes it.
int g_hookDepth = 0;
MSG g_currentMsg{};

LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && g_creating) {
    CWnd* wnd = g_creating;
    // Cleared before anything else runs, so only the first window is bound. For a dialog that is
    // the dialog itself, not the controls created after it.
    g_creating = nullptr;
    wnd->SubclassWindow(reinterpret_cast<HWND>(wParam));
  }
  // The result of the chain is passed on because a nonzero value would refuse the window's
  // creation.
  return CallNextHookEx(g_cbtHook, code, wParam, lParam);
}

// Runs `make` with the creation hook armed for `wnd`: the first window made on this thread is
// bound to it. `missed` tells whether no window was made at all.
template <typename Make>
HWND CreateHooked(CWnd* wnd, bool& missed, Make make) {
  // Saved because creation can nest: a window's WM_CREATE handler may create children through this
  // same function.
  CWnd* savedCreating = g_creating;
  g_creating = wnd;
  if (g_hookDepth++ == 0) g_cbtHook = SetWindowsHookExW(WH_CBT, CreationHook, nullptr, GetCurrentThreadId());
  HWND h = make();
  // CreationHook clears g_creating when a window appears, so finding `wnd` still there means none
  // was made. Only the pointer is compared, since the object may be deleted by now.
  missed = g_creating == wnd;
  if (--g_hookDepth == 0) {
    UnhookWindowsHookEx(g_cbtHook);
    g_cbtHook = nullptr;
  }
  g_creating = savedCreating;
  return h;
}

// Without an application object the same results hold but nothing is shown: paint is validated,
// WM_CREATE gives -1, the rest 0.
LRESULT ReportException(CException* e) {
  if (CWinApp* app = AfxGetApp()) return app->ProcessWndProcException(e, &g_currentMsg);
  if (g_currentMsg.message == WM_PAINT) ::ValidateRect(g_currentMsg.hwnd, nullptr);
  return g_currentMsg.message == WM_CREATE ? -1 : 0;
}

}  // namespace

MSG& AfxCurrentMessage() { return g_currentMsg; }

const MSG* CWnd::GetCurrentMessage() { return &g_currentMsg; }

LRESULT CALLBACK KclWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  if (!wnd) return DefWindowProcW(hwnd, message, wParam, lParam);
  // Messages nest, since a handler may send others before it returns. Without the save and
  // restore, Default called after such a send would replay the inner message instead of the
  // handler's own.
  MSG saved = g_currentMsg;
  g_currentMsg = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
  LRESULT result = 0;
  // Nothing may unwind through the system's frames: whatever a handler throws ends here.
  try {
    result = wnd->WindowProc(message, wParam, lParam);
  } catch (CException& e) {
    result = ReportException(&e);
  } catch (std::bad_alloc&) {
    // Must precede the std::exception handler, which would otherwise catch this too.
    CMemoryException e;
    result = ReportException(&e);
  } catch (std::exception& e) {
    CException ex(AfxWideFromAnsi(e.what()));
    result = ReportException(&ex);
  } catch (...) {
    CException ex(kTextInternalFailure);
    result = ReportException(&ex);
  }
  // Runs after the handlers, which still need m_hWnd and the map entry. PostNcDestroy may delete
  // the object, as CView's does, so `wnd` is not touched below.
  if (message == WM_NCDESTROY) wnd->AfterNcDestroy();
  g_currentMsg = saved;
  return result;
}

CWnd::CWnd() = default;

CWnd::~CWnd() {
  // A temporary wrapper is not in the permanent map, so deleting one leaves its window alone.
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
    // The object is going away: give the window its own procedure back before it is destroyed.
    HWND h = m_hWnd;
    // With the binding gone, the destruction below no longer reaches this object, so PostNcDestroy
    // is not called and an object that deletes itself there is not deleted twice.
    UnsubclassWindow();
    ::DestroyWindow(h);
  }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto it = PermanentMap().find(hwnd);
  return it == PermanentMap().end() ? nullptr : it->second;
}

// Yields the bound object if there is one, else a temporary wrapper that is reused until
// DeleteTempMap runs. Callers may use the result at once but must not store it.
CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  if (CWnd* wnd = FromHandlePermanent(hwnd)) return wnd;
  auto& temps = TempMap();
  auto it = temps.find(hwnd);
  if (it != temps.end()) return it->second.get();
  auto wrapper = std::make_unique<CWnd>();
  // Sets the handle without Attach: the wrapper can operate the window but receives none of its
  // messages.
  wrapper->m_hWnd = hwnd;
  CWnd* raw = wrapper.get();
  temps.emplace(hwnd, std::move(wrapper));
  return raw;
}

void CWnd::DeleteTempMap() {
  auto temps = std::move(TempMap());
  TempMap().clear();
  // Clearing the handle first makes each wrapper's destructor skip its window clean-up.
  for (auto& [h, w] : temps) w->m_hWnd = nullptr;
}

BOOL CWnd::Attach(HWND hwnd) {
  if (!hwnd || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;  // one object per window
  m_hWnd = hwnd;
  PermanentMap()[hwnd] = this;
  // A bound object replaces any temporary wrapper of the same window; pointers to that wrapper are
  // invalid from here on.
  auto it = TempMap().find(hwnd);
  if (it != TempMap().end()) {
    it->second->m_hWnd = nullptr;
    TempMap().erase(it);
  }
  return TRUE;
}

HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (h) {
    auto it = PermanentMap().find(h);
    // Only its own entry is erased, so detaching a temporary wrapper cannot unbind the object that
    // really holds the window.
    if (it != PermanentMap().end() && it->second == this) PermanentMap().erase(it);
  }
  m_hWnd = nullptr;
  return h;
}

void CWnd::HookProcedure() {
  auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC));
  // Storing KclWindowProc as m_pfnSuper would make DefWindowProc call back into it without end.
  // For a system control the saved procedure is the control's own, which gives it its standard
  // behaviour.
  if (current != KclWindowProc) {
    m_pfnSuper = current;
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KclWindowProc));
  }
  // For a window being created this comes before WM_CREATE, so children made in that handler do
  // not exist yet.
  PreSubclassWindow();
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!Attach(hwnd)) return FALSE;
  HookProcedure();
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  HWND control = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
  return control ? SubclassWindow(control) : FALSE;
}

// Releases the window without destroying it and returns its handle. The procedure is put back
// before Detach, which clears the m_hWnd needed for that.
HWND CWnd::UnsubclassWindow() {
  if (m_hWnd && m_pfnSuper) {
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
  }
  return Detach();
}

void CWnd::AfterNcDestroy() {
  if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
    // The main window is gone: the program's run loop ends.
    app->m_pMainWnd = nullptr;
    PostQuitMessage(0);
  }
  if (m_pfnSuper) SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  // Detach must precede PostNcDestroy: an override may delete the object, and the destructor must
  // then find m_hWnd null.
  Detach();
  PostNcDestroy();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTW& cs) {
  // Only a missing class name is filled in, so a class chosen by the caller or by a derived
  // override stays.
  if (!cs.lpszClass)
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW),
                                       reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, LPVOID param) {
  CREATESTRUCTW cs{};
  cs.dwExStyle = exStyle;
  cs.lpszClass = className;
  cs.lpszName = windowName;
  cs.style = static_cast<LONG>(style);
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.hwndParent = parent;
  cs.hMenu = menuOrId;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = param;
  if (!PreCreateWindow(cs)) {
    // A refused creation gets the same clean-up as a destroyed window. An object that deletes
    // itself in PostNcDestroy is therefore gone when CreateEx returns FALSE.
    PostNcDestroy();
    return FALSE;
  }
  bool hookMissed = false;
  HWND h = CreateHooked(this, hookMissed, [&] {
    // Every argument comes from cs, so whatever PreCreateWindow changed there takes effect.
    return CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                           cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  });
  if (!h) {
    // A window that was made and destroyed again has been through PostNcDestroy already (and the
    // object may be gone); one that was never made gets the same clean-up here.
    if (hookMissed) PostNcDestroy();
    return FALSE;
  }
  return TRUE;
}

// Binds the dialog window itself to this object. Unlike CreateEx it does not call PostNcDestroy
// when no window was made; the null result is all the caller gets.
HWND CWnd::CreateDialogHooked(const DLGTEMPLATE* tpl, HWND owner, DLGPROC proc, LPARAM param) {
  bool missed = false;
  return CreateHooked(this, missed,
                      [&] { return CreateDialogIndirectParamW(AfxGetResourceHandle(), tpl, owner, proc, param); });
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
  // Turns edges into a size: (10,20,110,70) becomes 100 by 50 at (10,20). For a child window,
  // Windows takes the control id in the menu argument.
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, AfxSafeHwnd(parent), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                  param);
}

BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  CCreateContext* context) {
  // WS_CHILD is added whatever the caller passes. The context travels as the creation parameter,
  // where CView::WindowProc picks it up on WM_CREATE.
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);  // the object may be deleted by now
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // CallWindowProcW is required here, because the saved value may be a special handle rather than
  // a directly callable address.
  if (m_pfnSuper) return CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Uses the parameters as they arrived, not as a handler may have changed them. It makes sense only
// while this window's own message is being handled.
LRESULT CWnd::Default() { return DefWindowProc(g_currentMsg.message, g_currentMsg.wParam, g_currentMsg.lParam); }

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Commands and notifications are routed by id and code, not by message number, so they leave
  // before the table lookup below.
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *result = 0;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    if (!nm) return FALSE;
    return OnNotify(wParam, lParam, result);
  }
  // The table comes before the owner-draw fallback, so a parent that handles WM_DRAWITEM itself
  // keeps the message from the control.
  if (const MsgMapEntry* e = FindMessageEntry(message)) {
    *result = e->thunk(this, wParam, lParam);
    return TRUE;
  }
  // Owner-draw messages nobody answered go to the control they are about.
  HWND child = nullptr;
  switch (message) {
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      // Owner-drawn menu items have no control to forward to, so they are left to the default
      // procedure.
      if (dis && dis->CtlType != ODT_MENU) child = dis->hwndItem;
      break;
    }
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // This structure carries no window handle, only the control's id, so the control has to be
      // looked up.
      if (mis && mis->CtlType != ODT_MENU) child = ::GetDlgItem(m_hWnd, static_cast<int>(mis->CtlID));
      break;
    }
    case WM_COMPAREITEM:
      if (lParam) child = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)->hwndItem;
      break;
    case WM_DELETEITEM:
      if (lParam) child = reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->hwndItem;
      break;
    default: break;
  }
  if (child)
    if (CWnd* control = FromHandlePermanent(child)) return control->OnChildNotify(message, wParam, lParam, result);
  return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  // With a control handle, wParam 0x03000065 means id 101 and code 0x0300 (EN_CHANGE). Without one
  // the high word is 0 for a menu and 1 for an accelerator, and both become CN_COMMAND.
  int code = lParam ? static_cast<int>(HIWORD(wParam)) : CN_COMMAND;  // menus and accelerators
  return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* nm = reinterpret_cast<NMHDR*>(lParam);
  // The entry must match both the notification code and the sender's id.
  const MsgMapEntry* e = FindEntry(WM_NOTIFY, nm->code, static_cast<UINT>(nm->idFrom));
  if (!e) return FALSE;
  *result = e->thunk(this, nm->idFrom, lParam);
  return TRUE;
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

// Three things end the loop: EndModalLoop clears the flag, Detach clears m_hWnd, or the window no
// longer exists.
BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) && m_hWnd && ::IsWindow(m_hWnd); }

void CWnd::EndModalLoop(int result) {
  m_nModalResult = result;
  // A repeated call only replaces the result; the flag is already clear and no second wake-up is
  // posted.
  if (m_nFlags & WF_CONTINUEMODAL) {
    m_nFlags &= ~WF_CONTINUEMODAL;
    ::PostMessageW(m_hWnd, WM_NULL, 0, 0);  // wakes the loop
  }
}

// The caller must set WF_CONTINUEMODAL first, since this function sets only WF_MODALLOOP and would
// otherwise return at once.
int CWnd::RunModalLoop(DWORD flags) {
  CWinApp* app = AfxGetApp();
  // PumpMessage overwrites the application's m_msgCur. The copy is put back on each return, so the
  // outer loop goes on with its own message.
  MSG outerMessage = app ? app->m_msgCur : MSG{};
  MSG local{};
  HWND self = m_hWnd;
  bool idle = true;
  LONG idleCount = 0;
  m_nFlags |= WF_MODALLOOP;
  MSG peek;
  while (ContinueModal()) {
    while (idle && !PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
      // The window gets WM_KICKIDLE with a rising count until it answers 0. MLF_NOKICKIDLE skips
      // the sending and ends the idle phase at once.
      if ((flags & MLF_NOKICKIDLE) || !::SendMessageW(self, WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++))
        idle = false;
      // The idle handler may have ended the loop, and waiting for another message would then
      // block.
      if (!ContinueModal()) break;
    }
    if (!ContinueModal()) break;
    do {
      BOOL alive;
      const MSG* current;
      if (app) {
        alive = app->PumpMessage();
        current = &app->m_msgCur;
      } else {
        // GetMessageW returns -1 on failure, so testing for nonzero would be wrong; only positive
        // values carry a message to dispatch.
        alive = GetMessageW(&local, nullptr, 0, 0) > 0;
        if (alive) {
          TranslateMessage(&local);
          DispatchMessageW(&local);
        }
        current = &local;
      }
      if (!alive) {
        // The quit message belongs to the outer loop: leave and post it again.
        PostQuitMessage(static_cast<int>(current->wParam));
        m_nModalResult = -1;
        m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
        // `current` may point at this very member, so its quit code has to be read before the
        // member is restored.
        if (app) app->m_msgCur = outerMessage;
        return -1;
      }
      // The message just dispatched may have ended the loop or destroyed the window; this leaves
      // the inner loop and the outer condition then stops.
      if (!ContinueModal()) break;
      if (!app || app->IsIdleMessage(const_cast<MSG*>(current))) {
        idle = true;
        idleCount = 0;
      }
    } while (PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE));
  }
  m_nFlags &= ~WF_MODALLOOP;
  if (app) app->m_msgCur = outerMessage;
  return m_nModalResult;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

namespace {
struct Broadcast {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
BOOL CALLBACK SendToChild(HWND child, LPARAM data) {
  auto* b = reinterpret_cast<Broadcast*>(data);
  ::SendMessageW(child, b->message, b->wParam, b->lParam);
  // TRUE keeps the enumeration going.
  return TRUE;
}
}  // namespace

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) const {
  Broadcast b{message, wParam, lParam};
  // EnumChildWindows also visits grandchildren and deeper levels, while the walk below reaches
  // direct children only. The structure can live on the stack because the enumeration finishes
  // before it returns.
  if (deep) {
    EnumChildWindows(m_hWnd, SendToChild, reinterpret_cast<LPARAM>(&b));
    return;
  }
  for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
    ::SendMessageW(c, message, wParam, lParam);
}

void CWnd::SetWindowText(const wchar_t* text) { ::SetWindowTextW(m_hWnd, text ? text : L""); }

std::wstring CWnd::GetWindowText() const {
  int n = ::GetWindowTextLengthW(m_hWnd);
  // One place more than the length leaves room for the terminator: "Open" needs 5. The reported
  // length can exceed the real one, so the string is cut to the count actually copied.
  std::wstring s(static_cast<size_t>(n) + 1, L'\0');
  int got = ::GetWindowTextW(m_hWnd, s.data(), n + 1);
  s.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return s;
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
// A RECT is laid out as two points, so both corners are mapped in one call.
void CWnd::ScreenToClient(LPRECT rect) const {
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2);
}
void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
void CWnd::ClientToScreen(LPRECT rect) const {
  ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return ::SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags);
}

BOOL CWnd::ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
// Returns the window that had the focus before, possibly as a temporary wrapper, or null if there
// was none.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }

// Starts at the parent, so a frame is not its own parent frame. Only windows with a bound object
// count; temporary wrappers are never frames.
CFrameWnd* CWnd::GetParentFrame() const {
  for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h))
    if (auto* frame = dynamic_cast<CFrameWnd*>(FromHandlePermanent(h))) return frame;
  return nullptr;
}

CWnd* CWnd::GetWindow(UINT cmd) const { return FromHandle(::GetWindow(m_hWnd, cmd)); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
void CWnd::SetDlgItemText(int id, const wchar_t* text) { ::SetDlgItemTextW(m_hWnd, id, text ? text : L""); }

std::wstring CWnd::GetDlgItemText(int id) const {
  HWND control = ::GetDlgItem(m_hWnd, id);
  // A missing control reads as empty text, the same as an empty control.
  if (!control) return {};
  int n = ::GetWindowTextLengthW(control);
  std::wstring s(static_cast<size_t>(n) + 1, L'\0');
  int got = ::GetWindowTextW(control, s.data(), n + 1);
  s.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return s;
}

void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
  ::CheckRadioButton(m_hWnd, firstId, lastId, checkId);
}

int CWnd::GetCheckedRadioButton(int firstId, int lastId) const {
  // Both ends are included and the lowest checked id wins; 0 means none is checked.
  for (int id = firstId; id <= lastId; ++id)
    if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
  return 0;
}

void CWnd::GotoDlgCtrl(CWnd* control) {
  // TRUE says that wParam is a window handle. Unlike plain SetFocus, this message lets the dialog
  // update its default button too.
  if (control) ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }

namespace {
BOOL ModifyLong(HWND h, int index, DWORD remove, DWORD add, UINT swpFlags) {
  DWORD old = static_cast<DWORD>(GetWindowLongPtrW(h, index));
  // Removal comes first, so a bit named in both masks ends up set: old 0x5, remove 0x1, add 0x8
  // gives 0xC.
  DWORD now = (old & ~remove) | add;
  if (now == old) return FALSE;
  SetWindowLongPtrW(h, index, static_cast<LONG_PTR>(now));
  // Windows caches frame data, so a style change that affects the frame needs a flag such as
  // SWP_FRAMECHANGED here. Size, position and order stay as they are.
  if (swpFlags)
    ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
  return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
  return ModifyLong(m_hWnd, GWL_STYLE, remove, add, swpFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) {
  return ModifyLong(m_hWnd, GWL_EXSTYLE, remove, add, swpFlags);
}
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  return ::SetTimer(m_hWnd, id, elapseMs, proc);
}
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

// The window keeps only the font's handle, so the font must outlive its use there; null selects
// the system font.
void CWnd::SetFont(CFont* font, BOOL redraw) {
  ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

HFONT CWnd::GetFont() const { return reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)); }
HMENU CWnd::GetMenu() const { return ::GetMenu(m_hWnd); }

void CWnd::CenterWindow(CWnd* alternate) {
  DWORD style = GetStyle();
  bool child = (style & WS_CHILD) != 0;
  // The reference is the given window, else the parent for a child, else the owner. With none of
  // these, or with the desktop, a top-level window is centred on the work area.
  HWND center = alternate ? alternate->m_hWnd : (child ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER));
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT around = work;
  if (center && center != ::GetDesktopWindow()) {
    // A child's position is relative to its parent's client area, so the client rectangle is used;
    // a top-level window needs screen coordinates.
    if (child) {
      ::GetClientRect(center, &around);
    } else {
      ::GetWindowRect(center, &around);
    }
  } else if (child) {
    ::GetClientRect(::GetParent(m_hWnd), &around);
  }
  RECT self;
  ::GetWindowRect(m_hWnd, &self);
  int w = self.right - self.left;
  int h = self.bottom - self.top;
  // Around 0 to 1000 with a width of 300 gives 500 - 150 = 350.
  int x = (around.left + around.right) / 2 - w / 2;
  int y = (around.top + around.bottom) / 2 - h / 2;
  if (!child) {
    // Keep a top-level window on the work area.
    if (x + w > work.right) x = work.right - w;
    // Left and top are corrected last so that they win when the window is too large: width 1200 on
    // a work area of 0 to 1000 gives -200, then 0.
    if (x < work.left) x = work.left;
    if (y + h > work.bottom) y = work.bottom - h;
    if (y < work.top) y = work.top;
  }
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CWnd::MessageBox(const wchar_t* text, const wchar_t* caption, UINT type) {
  CWinApp* app = AfxGetApp();
  return ::MessageBoxW(m_hWnd, text, caption ? caption : (app ? app->m_strAppName.c_str() : L""), type);
}

LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  // Holds the names for the rest of the run. Elements of a set do not move, so the returned
  // pointers stay valid as more classes are added.
  static std::set<std::wstring> names;
  HINSTANCE instance = AfxGetInstanceHandle();
  // The name is built from all four arguments, so equal arguments give the same class and it is
  // registered once.
  std::wstring name = AfxFormat(L"KclWnd:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                                static_cast<void*>(background), static_cast<void*>(icon));
  const std::wstring& stored = *names.insert(name).first;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  if (!GetClassInfoExW(instance, stored.c_str(), &wc)) {
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof(wc);
    wc.style = classStyle;
    // The class itself has only default behaviour; HookProcedure installs KclWindowProc window by
    // window and saves this one as m_pfnSuper.
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = stored.c_str();
    // Failure throws, so callers need not test for a null name.
    if (!RegisterClassExW(&wc)) AfxThrowMemoryException();
  }
  return stored.c_str();
}
