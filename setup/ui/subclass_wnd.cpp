// The hook chains: a process-wide map from window to its most recent hook; the window's procedure
// is replaced once, by the first hook, and put back when the last one goes.
#include "setup/ui/subclass_wnd.h"

#include <map>

#include "platform/classlib/wnd.h"

namespace {

std::map<HWND, CSubclassWnd*>& HookMap() {
  static std::map<HWND, CSubclassWnd*> map;
  return map;
}

}  // namespace

LRESULT CALLBACK SubclassHookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = HookMap().find(hwnd);
  if (it == HookMap().end()) return DefWindowProcW(hwnd, message, wParam, lParam);
  CSubclassWnd* hook = it->second;
  // The class library's handlers read the current message; make it this one while hooks run.
  MSG saved = AfxCurrentMessage();
  AfxCurrentMessage() = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
  LRESULT result;
  if (message == WM_NCDESTROY) {
    // Final message: every hook lets go, and the first procedure gets the message.
    CSubclassWnd* last = hook;
    while (last->m_pNext) last = last->m_pNext;
    const WNDPROC first = last->m_pOldWndProc;
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(first));
    for (CSubclassWnd* h = hook; h;) {
      CSubclassWnd* next = h->m_pNext;
      h->m_hWnd = nullptr;
      h->m_pNext = nullptr;
      h->m_pOldWndProc = nullptr;
      h = next;
    }
    HookMap().erase(hwnd);
    result = CallWindowProcW(first, hwnd, message, wParam, lParam);
  } else {
    result = hook->WindowProc(message, wParam, lParam);
  }
  AfxCurrentMessage() = saved;
  return result;
}

CSubclassWnd::~CSubclassWnd() { Unhook(); }

BOOL CSubclassWnd::HookWindow(HWND hwnd) {
  if (!hwnd) {
    Unhook();
    return TRUE;
  }
  if (!::IsWindow(hwnd)) return FALSE;
  Unhook();
  m_hWnd = hwnd;
  auto& map = HookMap();
  auto it = map.find(hwnd);
  if (it == map.end()) {
    m_pOldWndProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassHookProc)));
  } else {
    m_pNext = it->second;
    m_pOldWndProc = m_pNext->m_pOldWndProc;
  }
  map[hwnd] = this;
  return TRUE;
}

void CSubclassWnd::Unhook() {
  if (!m_hWnd) return;
  auto& map = HookMap();
  auto it = map.find(m_hWnd);
  if (it != map.end()) {
    if (it->second == this) {
      if (m_pNext) {
        it->second = m_pNext;
      } else {
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pOldWndProc));
        map.erase(it);
      }
    } else {
      for (CSubclassWnd* h = it->second; h; h = h->m_pNext) {
        if (h->m_pNext == this) {
          h->m_pNext = m_pNext;
          break;
        }
      }
    }
  }
  m_hWnd = nullptr;
  m_pNext = nullptr;
  m_pOldWndProc = nullptr;
}

LRESULT CSubclassWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pNext) return m_pNext->WindowProc(message, wParam, lParam);
  return CallWindowProcW(m_pOldWndProc, m_hWnd, message, wParam, lParam);
}

LRESULT CSubclassWnd::Default() {
  const MSG& msg = AfxCurrentMessage();
  return CSubclassWnd::WindowProc(msg.message, msg.wParam, msg.lParam);
}
