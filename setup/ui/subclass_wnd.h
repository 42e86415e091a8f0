// CSubclassWnd: a hook on a window's procedure that several objects can stack on the same window
// without knowing of each other. The most recent hook sees a message first and passes it on.
#pragma once

#include <windows.h>

class CSubclassWnd {
 public:
  CSubclassWnd() = default;
  virtual ~CSubclassWnd();  // unhooks
  CSubclassWnd(const CSubclassWnd&) = delete;
  CSubclassWnd& operator=(const CSubclassWnd&) = delete;

  // Hooks `hwnd` (null: unhooks). False when `hwnd` is not a window.
  BOOL HookWindow(HWND hwnd);
  BOOL IsHooked() const { return m_hWnd != nullptr; }
  HWND GetHookedWindow() const { return m_hWnd; }

 protected:
  // This hook's handling; the default passes the message to the next hook or the old procedure.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The message being handled, passed on unchanged.
  LRESULT Default();

  HWND m_hWnd = nullptr;

 private:
  friend LRESULT CALLBACK SubclassHookProc(HWND, UINT, WPARAM, LPARAM);
  void Unhook();

  WNDPROC m_pOldWndProc = nullptr;  // the window's procedure before this window's first hook
  CSubclassWnd* m_pNext = nullptr;  // the hook installed before this one
};
