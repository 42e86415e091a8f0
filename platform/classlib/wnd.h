// CWnd: a C++ object bound to a window. Windows made through Create/CreateEx (and dialogs) are
// subclassed while they are being created, so every message, WM_CREATE included, passes the
// object's message table first; what the table does not answer goes to the window's previous
// procedure (Default). Exceptions never leave a window procedure: they go to the application's
// ProcessWndProcException.
#pragma once

#include <windows.h>

#include <string>

#include "platform/classlib/cmd_target.h"
#include "platform/classlib/geometry.h"

class CDC;
class CFont;
class CFrameWnd;
struct CCreateContext;

// Standard command identifiers.
inline constexpr UINT ID_FILE_OPEN = 57600;
inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_APP_EXIT = 57665;
inline constexpr UINT ID_HELP = 57670;
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;  // 59648, the view's control identifier

// Library messages.
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
inline constexpr UINT WM_INITIALUPDATE = 0x0364;
inline constexpr UINT WM_KICKIDLE = 0x036A;

// m_nFlags bits.
inline constexpr UINT WF_CONTINUEMODAL = 0x0001;  // the modal loop keeps running
inline constexpr UINT WF_MODALLOOP = 0x0002;      // a modal loop runs for this window
inline constexpr UINT WF_STAYACTIVE = 0x0004;     // frame: a window it owns is the active one

// RunModalLoop flags.
inline constexpr DWORD MLF_NOKICKIDLE = 0x0001;  // send no WM_KICKIDLE

class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)
 public:
  CWnd();
  ~CWnd() override;  // destroys a window still attached

  HWND m_hWnd = nullptr;
  UINT m_nFlags = 0;
  int m_nModalResult = 0;

  operator HWND() const { return m_hWnd; }
  HWND GetSafeHwnd() const { return m_hWnd; }

  // The object bound to `hwnd`; for windows no object is bound to, a temporary wrapper that
  // lives until the application's next idle time. Null for a null handle.
  static CWnd* FromHandle(HWND hwnd);
  // Only a bound object, else null.
  static CWnd* FromHandlePermanent(HWND hwnd);

  // Binds this object to an existing window without hooking its procedure.
  BOOL Attach(HWND hwnd);
  HWND Detach();
  // Binds and routes the window's messages through this object's table.
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  // Creation. className null: the library's default child class.
  virtual BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                      CCreateContext* context = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                int height, HWND parent, HMENU menuOrId, LPVOID param = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id, LPVOID param = nullptr);
  virtual BOOL DestroyWindow();

  // Overridables.
  virtual BOOL PreCreateWindow(CREATESTRUCTW& cs);
  virtual void PreSubclassWindow() {}
  virtual void PostNcDestroy() {}  // windows that own their object delete it here
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Messages a parent reflects to this control (WM_DRAWITEM and the other owner-draw messages
  // when the parent's table has no entry for them). True when handled.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  // The current message passed to the window's previous procedure.
  LRESULT Default();

  // Modal loop with idle kicks: while the queue is empty, WM_KICKIDLE (wParam MSGF_DIALOGBOX,
  // lParam the idle count 0, 1, 2, ...) is sent to this window until its answer is 0; a message
  // that ends idle time starts the count again.
  virtual int RunModalLoop(DWORD flags = 0);
  virtual BOOL ContinueModal();
  virtual void EndModalLoop(int result);

  // Wrappers.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE) const;
  void SetWindowText(const wchar_t* text);
  void SetWindowText(const std::wstring& text) { SetWindowText(text.c_str()); }
  std::wstring GetWindowText() const;
  int GetWindowTextLength() const;
  void GetClientRect(LPRECT rect) const;
  void GetWindowRect(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;
  void ClientToScreen(LPPOINT point) const;
  void ClientToScreen(LPRECT rect) const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
  BOOL ShowWindow(int cmd);
  BOOL IsWindowVisible() const;
  BOOL IsWindowEnabled() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
  void ValidateRect(LPCRECT rect);
  void UpdateWindow();
  CWnd* SetFocus();
  static CWnd* GetFocus();
  static CWnd* GetActiveWindow();
  static CWnd* GetDesktopWindow();
  BOOL SetForegroundWindow();
  CWnd* SetCapture();
  CWnd* GetParent() const;
  CWnd* GetOwner() const;
  CWnd* GetTopLevelParent() const;
  CFrameWnd* GetParentFrame() const;
  CWnd* GetWindow(UINT cmd) const;
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const;
  void SetDlgItemText(int id, const wchar_t* text);
  void SetDlgItemText(int id, const std::wstring& text) { SetDlgItemText(id, text.c_str()); }
  std::wstring GetDlgItemText(int id) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int firstId, int lastId, int checkId);
  // The identifier of the checked button among firstId..lastId, or 0.
  int GetCheckedRadioButton(int firstId, int lastId) const;
  void GotoDlgCtrl(CWnd* control);
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc = nullptr);
  BOOL KillTimer(UINT_PTR id);
  void SetFont(CFont* font, BOOL redraw = TRUE);
  HFONT GetFont() const;  // WM_GETFONT
  HMENU GetMenu() const;
  // Centres on `alternate` (the owner, or the desktop when there is none).
  void CenterWindow(CWnd* alternate = nullptr);
  int MessageBox(const wchar_t* text, const wchar_t* caption = nullptr, UINT type = MB_OK);

  // The message being handled (the one Default passes on).
  static const MSG* GetCurrentMessage();

  // Deletes the temporary wrappers made by FromHandle (the application's idle time does it).
  static void DeleteTempMap();

 protected:
  friend LRESULT CALLBACK KclWindowProc(HWND, UINT, WPARAM, LPARAM);
  friend class CWndAccess;

  // Default processing for the cracked messages; derived handlers call these to pass a message on.
  int OnCreate(LPCREATESTRUCTW) { return static_cast<int>(Default()); }
  void OnDestroy() { Default(); }
  void OnClose() { Default(); }
  void OnSize(UINT, int, int) { Default(); }
  void OnMove(int, int) { Default(); }
  void OnPaint() { Default(); }
  BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
  void OnKeyDown(UINT, UINT, UINT) { Default(); }
  void OnKeyUp(UINT, UINT, UINT) { Default(); }
  void OnChar(UINT, UINT, UINT) { Default(); }
  void OnLButtonDown(UINT, CPoint) { Default(); }
  void OnLButtonUp(UINT, CPoint) { Default(); }
  void OnLButtonDblClk(UINT, CPoint) { Default(); }
  void OnMouseMove(UINT, CPoint) { Default(); }
  void OnTimer(UINT_PTR) { Default(); }
  void OnActivate(UINT, CWnd*, BOOL) { Default(); }
  void OnSetFocus(CWnd*) { Default(); }
  void OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
  void OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
  int OnCompareItem(int, LPCOMPAREITEMSTRUCT) { return static_cast<int>(Default()); }
  void OnDeleteItem(int, LPDELETEITEMSTRUCT) { Default(); }
  BOOL OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }
  void OnInitMenuPopup(HMENU, UINT, BOOL) { Default(); }
  BOOL OnQueryNewPalette() { return static_cast<BOOL>(Default()); }
  void OnPaletteChanged(CWnd*) { Default(); }

  // CreateDialogIndirectParam with this object bound to the dialog window from its first message.
  HWND CreateDialogHooked(const DLGTEMPLATE* tpl, HWND owner, DLGPROC proc, LPARAM param);

  WNDPROC m_pfnSuper = nullptr;  // the window's procedure before it was hooked

 private:
  void HookProcedure();
  void AfterNcDestroy();
};

// The library's window procedure (every hooked window has it).
LRESULT CALLBACK KclWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The window of `wnd`, or null for a null pointer.
inline HWND AfxSafeHwnd(const CWnd* wnd) { return wnd ? wnd->m_hWnd : nullptr; }

// The class name of a window class with these properties, registered on first use
// (the procedure is DefWindowProc; windows made through CWnd are hooked anyway).
LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);

// The message being handled by the library's window procedure. Window hooks of their own
// (subclassing a CWnd's window) may set it around the messages they pass on.
MSG& AfxCurrentMessage();
