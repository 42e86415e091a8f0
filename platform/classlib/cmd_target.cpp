// Message-table lookup and command updates of menu items, toolbar buttons and windows.
#include "platform/classlib/cmd_target.h"

#include <commctrl.h>

#include "platform/classlib/win_app.h"
#include "platform/classlib/wnd.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const MsgMap* CCmdTarget::GetThisMessageMap() {
  static const MsgMapEntry entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
  static const MsgMap map = {nullptr, entries};
  return &map;
}

const MsgMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const MsgMapEntry* CCmdTarget::FindMessageEntry(UINT message) const {
  for (const MsgMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
    for (const MsgMapEntry* e = map->entries; e->thunk; ++e) {
      if (e->registeredMessage) {
        if (message != 0 && *e->registeredMessage == message) return e;
      } else if (e->message == message && message != WM_COMMAND && message != WM_NOTIFY) {
        return e;
      }
    }
  }
  return nullptr;
}

const MsgMapEntry* CCmdTarget::FindEntry(UINT message, UINT code, UINT id) const {
  for (const MsgMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr)
    for (const MsgMapEntry* e = map->entries; e->thunk; ++e)
      if (!e->registeredMessage && e->message == message && e->code == code && id >= e->firstId && id <= e->lastId)
        return e;
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) {
  const MsgMapEntry* e = FindEntry(WM_COMMAND, static_cast<UINT>(nCode), nID);
  if (!e) return FALSE;
  if (pHandlerInfo) {
    pHandlerInfo->found = true;
    return TRUE;
  }
  e->thunk(this, nID, nCode == CN_UPDATE_COMMAND_UI ? reinterpret_cast<LPARAM>(pExtra) : 0);
  return TRUE;
}

void CCmdTarget::BeginWaitCursor() {
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(1);
}

void CCmdTarget::EndWaitCursor() {
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(-1);
}

CCmdUI CCmdUI::ForMenu(HMENU menu, UINT index, UINT id) {
  CCmdUI ui;
  ui.m_kind = Kind::Menu;
  ui.m_hMenu = menu;
  ui.m_nIndex = index;
  ui.m_nID = id;
  return ui;
}

CCmdUI CCmdUI::ForToolbarButton(HWND toolbar, UINT id) {
  CCmdUI ui;
  ui.m_kind = Kind::ToolbarButton;
  ui.m_hOther = toolbar;
  ui.m_nID = id;
  return ui;
}

CCmdUI CCmdUI::ForWindow(CWnd* wnd, UINT id) {
  CCmdUI ui;
  ui.m_kind = Kind::Window;
  ui.m_hOther = wnd ? wnd->GetSafeHwnd() : nullptr;
  ui.m_nID = id;
  return ui;
}

void CCmdUI::Enable(BOOL on) {
  m_bEnableChanged = TRUE;
  switch (m_kind) {
    case Kind::Menu:
      EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
      break;
    case Kind::ToolbarButton: {
      BOOL now = SendMessageW(m_hOther, TB_ISBUTTONENABLED, m_nID, 0) != 0;
      if (now != (on != FALSE)) SendMessageW(m_hOther, TB_ENABLEBUTTON, m_nID, MAKELPARAM(on ? 1 : 0, 0));
      break;
    }
    case Kind::Window:
      if (m_hOther) EnableWindow(m_hOther, on);
      break;
  }
}

void CCmdUI::SetCheck(int check) {
  switch (m_kind) {
    case Kind::Menu: CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED)); break;
    case Kind::ToolbarButton: {
      BOOL now = SendMessageW(m_hOther, TB_ISBUTTONCHECKED, m_nID, 0) != 0;
      if (now != (check != 0)) SendMessageW(m_hOther, TB_CHECKBUTTON, m_nID, MAKELPARAM(check ? 1 : 0, 0));
      break;
    }
    case Kind::Window:
      if (m_hOther) SendMessageW(m_hOther, BM_SETCHECK, check ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
  }
}

void CCmdUI::SetText(const wchar_t* text) {
  switch (m_kind) {
    case Kind::Menu: {
      MENUITEMINFOW mii{};
      mii.cbSize = sizeof(mii);
      mii.fMask = MIIM_STRING;
      mii.dwTypeData = const_cast<wchar_t*>(text);
      SetMenuItemInfoW(m_hMenu, m_nIndex, TRUE, &mii);
      break;
    }
    case Kind::ToolbarButton: break;  // toolbar buttons here carry images only
    case Kind::Window:
      if (m_hOther) SetWindowTextW(m_hOther, text);
      break;
  }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
  m_bEnableChanged = FALSE;
  BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
  if (disableIfNoHandler && !m_bEnableChanged) {
    CmdHandlerInfo info;
    BOOL hasHandler = target->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
    if (hasHandler || handled || m_kind != Kind::ToolbarButton) Enable(hasHandler);
  }
  return handled;
}
