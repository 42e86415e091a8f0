// Objects that answer commands: the root of the message-table lookup, and CCmdUI, the record
// through which an update handler enables or checks the menu item or toolbar button of a command.
#pragma once

#include <windows.h>

#include "platform/classlib/message_map.h"
#include "platform/classlib/runtime_class.h"

// Passed to OnCmdMsg to ask only whether a handler exists (nothing is called).
struct CmdHandlerInfo {
  bool found = false;
};

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  // Looks the command up in the message tables of this object. nCode is CN_COMMAND (pExtra
  // unused), CN_UPDATE_COMMAND_UI (pExtra is the CCmdUI*) or a control notification code.
  // With pHandlerInfo set, only reports whether a handler exists. Classes that route commands
  // on to other objects (view -> document, frame -> view, frame, application) override it.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo);

  // The entry for `message` (a window message, not WM_COMMAND or WM_NOTIFY), or null.
  const MsgMapEntry* FindMessageEntry(UINT message) const;
  // The WM_COMMAND or WM_NOTIFY entry for (code, id), or null.
  const MsgMapEntry* FindEntry(UINT message, UINT code, UINT id) const;

  void BeginWaitCursor();
  void EndWaitCursor();

 protected:
  static const MsgMap* GetThisMessageMap();
  virtual const MsgMap* GetMessageMap() const;
};

class CWnd;

class CCmdUI {
 public:
  enum class Kind { Menu, ToolbarButton, Window };

  // A menu item at `index` of `menu`.
  static CCmdUI ForMenu(HMENU menu, UINT index, UINT id);
  // A button of a toolbar control, by its command identifier.
  static CCmdUI ForToolbarButton(HWND toolbar, UINT id);
  // A window that stands for a command (its enable state, check state for buttons, text).
  static CCmdUI ForWindow(CWnd* wnd, UINT id);

  virtual ~CCmdUI() = default;
  virtual void Enable(BOOL on = TRUE);
  virtual void SetCheck(int check = 1);  // 0 clear, 1 checked
  virtual void SetText(const wchar_t* text);

  // Offers the update to `target` (routed through OnCmdMsg). When nothing set the enable state
  // and disableIfNoHandler is set, the command is enabled when a command handler exists and
  // disabled otherwise; toolbar buttons without any handler are left as they are.
  BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

  UINT m_nID = 0;
  UINT m_nIndex = 0;
  Kind m_kind = Kind::Window;
  HMENU m_hMenu = nullptr;
  HWND m_hOther = nullptr;  // toolbar or window
  BOOL m_bEnableChanged = FALSE;
};
