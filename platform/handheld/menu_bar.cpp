// The menu bar of a command bar: one text button per popup of a menu resource; pressing one opens
// that popup as a drop-down under it, owned by the top-level window so that its command updates
// (WM_INITMENUPOPUP) and commands (WM_COMMAND) reach the frame. While a drop-down is open, moving
// the mouse onto another menu button or pressing Left/Right switches to the neighbouring popup.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "platform/handheld/command_bar_state.h"
#include "platform/handheld/handheld.h"

namespace krovel::handheld {
namespace {

// The drop-down being tracked; one at a time on the UI thread.
struct MenuTracking {
  HWND bar = nullptr;
  int current = -1;  // popup index open now
  int next = -1;     // popup to open once the current one has closed
  HHOOK hook = nullptr;
};
MenuTracking g_tracking;

int MenuButtonAt(HWND bar, POINT screenPoint) {
  ScreenToClient(bar, &screenPoint);
  const int index = static_cast<int>(SendMessageW(bar, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&screenPoint)));
  if (index < 0) return -1;
  TBBUTTON button{};
  SendMessageW(bar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button));
  if (button.idCommand < kMenuButtonFirstId || button.idCommand > kMenuButtonLastId) return -1;
  return button.idCommand - kMenuButtonFirstId;
}

LRESULT CALLBACK MenuFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  auto* msg = reinterpret_cast<MSG*>(lParam);
  if (code == MSGF_MENU && g_tracking.bar) {
    auto* state = FindCommandBarState(g_tracking.bar);
    const int count = state ? state->menuButtonCount : 0;
    int target = -1;
    if (msg->message == WM_MOUSEMOVE) {
      const int over = MenuButtonAt(g_tracking.bar, msg->pt);
      if (over >= 0 && over != g_tracking.current) target = over;
    } else if (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONDBLCLK) {
      // A click on the open menu's own button closes it, and is used up: passed on, it would
      // reach the button and open the menu again.
      const int over = MenuButtonAt(g_tracking.bar, msg->pt);
      if (over == g_tracking.current) {
        EndMenu();
        return TRUE;
      }
      if (over >= 0) target = over;
    } else if (msg->message == WM_KEYDOWN && count > 1 && (msg->wParam == VK_LEFT || msg->wParam == VK_RIGHT)) {
      // Left/Right inside a submenu belong to the menu itself; only the top level switches.
      target = (g_tracking.current + (msg->wParam == VK_RIGHT ? 1 : count - 1)) % count;
    }
    if (target >= 0) {
      g_tracking.next = target;
      EndMenu();
      return TRUE;
    }
  }
  return CallNextHookEx(g_tracking.hook, code, wParam, lParam);
}

}  // namespace

void OpenMenuBarPopup(HWND hwndCB, int index) {
  auto* state = FindCommandBarState(hwndCB);
  if (!state || !state->menu || g_tracking.bar) return;
  HWND owner = GetAncestor(hwndCB, GA_ROOT);
  g_tracking.bar = hwndCB;
  g_tracking.hook = SetWindowsHookExW(WH_MSGFILTER, MenuFilterHook, nullptr, GetCurrentThreadId());
  while (index >= 0 && (state = FindCommandBarState(hwndCB)) != nullptr && index < state->menuButtonCount) {
    HMENU popup = GetSubMenu(state->menu, index);
    const int buttonId = kMenuButtonFirstId + index;
    RECT rc{};
    SendMessageW(hwndCB, TB_GETRECT, buttonId, reinterpret_cast<LPARAM>(&rc));
    MapWindowPoints(hwndCB, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    g_tracking.current = index;
    g_tracking.next = -1;
    if (!popup) break;
    SendMessageW(hwndCB, TB_PRESSBUTTON, buttonId, TRUE);
    TPMPARAMS params{sizeof(params), rc};
    TrackPopupMenuEx(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_VERTICAL, rc.left, rc.bottom,
                     owner, &params);
    SendMessageW(hwndCB, TB_PRESSBUTTON, buttonId, FALSE);
    index = g_tracking.next;
  }
  if (g_tracking.hook) UnhookWindowsHookEx(g_tracking.hook);
  g_tracking = MenuTracking{};
}

}  // namespace krovel::handheld

using namespace krovel::handheld;

BOOL CommandBar_InsertMenubarEx(HWND hwndCB, HINSTANCE hInst, LPWSTR pszMenu, WORD iButton) {
  auto* state = FindCommandBarState(hwndCB);
  if (!state || state->menu) return FALSE;  // one menu bar per command bar
  HMENU menu = hInst ? LoadMenuW(hInst, pszMenu) : reinterpret_cast<HMENU>(pszMenu);
  if (!menu || !IsMenu(menu)) return FALSE;
  const int popups = GetMenuItemCount(menu);
  if (popups < 0 || popups > kMenuButtonLastId - kMenuButtonFirstId + 1) {
    if (hInst) DestroyMenu(menu);
    return FALSE;
  }
  for (int i = 0; i < popups; ++i) {
    wchar_t text[128] = L"";
    GetMenuStringW(menu, i, text, 128, MF_BYPOSITION);
    TBBUTTON button{};
    button.iBitmap = I_IMAGENONE;
    button.idCommand = kMenuButtonFirstId + i;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT;
    button.iString = reinterpret_cast<INT_PTR>(text);  // the toolbar copies the text
    SendMessageW(hwndCB, TB_INSERTBUTTONW, iButton + i, reinterpret_cast<LPARAM>(&button));
  }
  state->menu = menu;
  state->ownsMenu = hInst != nullptr;
  state->menuButtonCount = popups;
  FitBandToBar(hwndCB);
  return TRUE;
}

BOOL CommandBar_InsertMenubar(HWND hwndCB, HINSTANCE hInst, WORD idMenu, WORD iButton) {
  return CommandBar_InsertMenubarEx(hwndCB, hInst, MAKEINTRESOURCEW(idMenu), iButton);
}

HMENU CommandBar_GetMenu(HWND hwndCB, WORD) {
  auto* state = FindCommandBarState(hwndCB);
  return state ? state->menu : nullptr;
}

BOOL CommandBar_DrawMenuBar(HWND hwndCB, WORD) {
  auto* state = FindCommandBarState(hwndCB);
  if (!state || !state->menu) return FALSE;
  // Follow renamed popups and enabled / grayed state of the top level.
  for (int i = 0; i < state->menuButtonCount; ++i) {
    wchar_t text[128] = L"";
    GetMenuStringW(state->menu, i, text, 128, MF_BYPOSITION);
    TBBUTTONINFOW info{};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_TEXT | TBIF_STATE;
    info.pszText = text;
    const UINT itemState = GetMenuState(state->menu, i, MF_BYPOSITION);
    info.fsState = (itemState & (MF_GRAYED | MF_DISABLED)) ? 0 : TBSTATE_ENABLED;
    SendMessageW(hwndCB, TB_SETBUTTONINFOW, kMenuButtonFirstId + i, reinterpret_cast<LPARAM>(&info));
  }
  InvalidateRect(hwndCB, nullptr, TRUE);
  return TRUE;
}
