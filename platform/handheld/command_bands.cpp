// Command bands on the desktop rebar: every band holds a command bar, rows have the handheld's
// height, the bands follow their parent's width, and each band's restore information (restored
// width, maximized) is kept so that a layout can be saved and rebuilt.
#include <windows.h>

#include <commctrl.h>

#include "platform/handheld/command_bar_state.h"
#include "platform/handheld/handheld.h"

namespace krovel::handheld {
namespace {

constexpr UINT_PTR kBandsSubclassId = 0x4B42;
constexpr UINT_PTR kParentSubclassId = 0x4B50;
constexpr wchar_t kStateProperty[] = L"KrovelCommandBands";  // the bands' state, and the mark of our bands

CommandBandsState* FindBandsState(HWND bands) {
  if (!bands || !IsWindow(bands)) return nullptr;
  return static_cast<CommandBandsState*>(GetPropW(bands, kStateProperty));
}

UINT BandCount(HWND bands) { return static_cast<UINT>(SendMessageW(bands, RB_GETBANDCOUNT, 0, 0)); }

bool GetBand(HWND bands, UINT index, UINT mask, REBARBANDINFOW& info) {
  info = REBARBANDINFOW{};
  info.cbSize = sizeof(info);
  info.fMask = mask;
  return SendMessageW(bands, RB_GETBANDINFOW, index, reinterpret_cast<LPARAM>(&info)) != 0;
}

std::vector<UINT> BandWidths(HWND bands) {
  std::vector<UINT> widths;
  for (UINT i = 0; i < BandCount(bands); ++i) {
    REBARBANDINFOW info;
    widths.push_back(GetBand(bands, i, RBBIM_SIZE, info) ? info.cx : 0);
  }
  return widths;
}

void SetChildHeights(HWND bands, int height) {
  for (UINT i = 0; i < BandCount(bands); ++i) {
    REBARBANDINFOW info;
    if (!GetBand(bands, i, RBBIM_CHILDSIZE, info)) continue;
    info.fMask = RBBIM_CHILDSIZE;
    info.cyMinChild = info.cyChild = info.cyMaxChild = height;
    SendMessageW(bands, RB_SETBANDINFOW, i, reinterpret_cast<LPARAM>(&info));
  }
}

// Adjusts the bands' child height until every row is COMMANDBANDS_ROW_HEIGHT high: the frames
// lay out their view from the bar height and tell one row from two by it.
void CalibrateRowHeight(HWND bands, CommandBandsState& state) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    const int rows = static_cast<int>(SendMessageW(bands, RB_GETROWCOUNT, 0, 0));
    const int height = static_cast<int>(SendMessageW(bands, RB_GETBARHEIGHT, 0, 0));
    if (rows <= 0 || height == rows * COMMANDBANDS_ROW_HEIGHT) return;
    const int step = (rows * COMMANDBANDS_ROW_HEIGHT - height) / rows;
    if (step == 0) return;
    state.childHeight += step;
    SetChildHeights(bands, state.childHeight);
  }
}

wchar_t Upper(wchar_t c) {
  wchar_t text[2] = {c, L'\0'};
  CharUpperBuffW(text, 1);
  return text[0];
}

// Alt + a menu's mnemonic letter opens that menu of the bands' menu bar, as it would open a
// window menu; true when a menu matched.
bool OpenMenuByMnemonic(HWND bands, wchar_t letter) {
  const wchar_t wanted = Upper(letter);
  for (UINT i = 0; i < BandCount(bands); ++i) {
    REBARBANDINFOW info;
    if (!GetBand(bands, i, RBBIM_CHILD, info)) continue;
    auto* bar = FindCommandBarState(info.hwndChild);
    if (!bar || !bar->menu) continue;
    for (int popup = 0; popup < bar->menuButtonCount; ++popup) {
      wchar_t text[128] = L"";
      GetMenuStringW(bar->menu, popup, text, 128, MF_BYPOSITION);
      for (const wchar_t* p = text; p[0] && p[1]; ++p) {
        if (p[0] != L'&') continue;
        if (p[1] == L'&') {
          ++p;
          continue;
        }
        if (Upper(p[1]) == wanted) {
          OpenMenuBarPopup(info.hwndChild, popup);
          return true;
        }
        break;
      }
    }
  }
  return false;
}

// The parent's size changes reach the bands first, so their height is current when the parent
// lays out its other children; the parent's menu key goes to the bands' menu bar.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR refData) {
  HWND bands = reinterpret_cast<HWND>(refData);
  if (msg == WM_SIZE) {
    if (IsWindow(bands)) SendMessageW(bands, WM_SIZE, wParam, lParam);
  } else if (msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU && lParam > L' ') {
    if (IsWindow(bands) && OpenMenuByMnemonic(bands, static_cast<wchar_t>(lParam))) return 0;
  } else if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, ParentProc, kParentSubclassId);
  }
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK BandsProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR refData) {
  auto* state = reinterpret_cast<CommandBandsState*>(refData);
  switch (msg) {
    case WM_COMMAND:  // buttons of the command bars: the frame handles their commands
      return SendMessageW(GetParent(hwnd), msg, wParam, lParam);
    case RB_MAXIMIZEBAND: {
      REBARBANDINFOW info;
      if (GetBand(hwnd, static_cast<UINT>(wParam), RBBIM_ID | RBBIM_SIZE, info)) {
        BandRestore& restore = state->bands[info.wID];
        if (!restore.maximized) restore.cxRestored = info.cx;
        restore.maximized = true;
      }
      break;
    }
    case RB_MINIMIZEBAND: {
      REBARBANDINFOW info;
      if (GetBand(hwnd, static_cast<UINT>(wParam), RBBIM_ID, info)) state->bands[info.wID].maximized = false;
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: state->widthsAtPress = BandWidths(hwnd); break;
    case WM_LBUTTONUP: {
      // A band dragged or toggled by the user is no longer maximized; its new width is the one to restore.
      const LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
      if (!state->widthsAtPress.empty() && BandWidths(hwnd) != state->widthsAtPress) {
        for (UINT i = 0; i < BandCount(hwnd); ++i) {
          REBARBANDINFOW info;
          if (GetBand(hwnd, i, RBBIM_ID | RBBIM_SIZE, info)) state->bands[info.wID] = BandRestore{info.cx, false};
        }
      }
      state->widthsAtPress.clear();
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, BandsProc, kBandsSubclassId);
      RemovePropW(hwnd, kStateProperty);
      if (IsWindow(state->parent)) RemoveWindowSubclass(state->parent, ParentProc, kParentSubclassId);
      delete state;
      return DefSubclassProc(hwnd, msg, wParam, lParam);
  }
  return DefSubclassProc(hwnd, msg, wParam, lParam);
}

// The band holding `bar` in its command bands, or -1.
int BandIndexOfBar(HWND bands, HWND bar) {
  for (UINT i = 0; i < BandCount(bands); ++i) {
    REBARBANDINFOW info;
    if (GetBand(bands, i, RBBIM_CHILD, info) && info.hwndChild == bar) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

void FitBandToBar(HWND hwndCB) {
  HWND bands = GetParent(hwndCB);
  auto* state = FindBandsState(bands);
  auto* bar = FindCommandBarState(hwndCB);
  if (!state || !bar) return;
  const int index = BandIndexOfBar(bands, hwndCB);
  if (index < 0) return;
  SIZE ideal{};
  const int count = static_cast<int>(SendMessageW(hwndCB, TB_BUTTONCOUNT, 0, 0));
  RECT last{};
  if (count > 0 && SendMessageW(hwndCB, TB_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&last)))
    ideal.cx = last.right;
  REBARBANDINFOW info;
  if (!GetBand(bands, static_cast<UINT>(index), RBBIM_CHILDSIZE, info)) return;
  info.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
  info.cxIdeal = static_cast<UINT>(ideal.cx);
  // The menu bar stays whole: its band never gets narrower than its menus.
  if (bar->menu) info.cxMinChild = static_cast<UINT>(ideal.cx);
  SendMessageW(bands, RB_SETBANDINFOW, index, reinterpret_cast<LPARAM>(&info));
}

}  // namespace krovel::handheld

using namespace krovel::handheld;

HWND CommandBands_Create(HINSTANCE hinst, HWND hwndParent, UINT wID, DWORD dwStyles, HIMAGELIST himl) {
  if (!IsWindow(hwndParent)) return nullptr;
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_COOL_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
  // Drop-target registration and borders between rows have no counterpart on the handheld.
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CCS_NODIVIDER | RBS_VARHEIGHT |
                      (dwStyles & ~(RBS_REGISTERDROP | RBS_BANDBORDERS | WS_POPUP));
  HWND bands = CreateWindowExW(0, REBARCLASSNAMEW, nullptr, style, 0, 0, 0, 0, hwndParent,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(wID)), hinst, nullptr);
  if (!bands) return nullptr;
  if (himl) {
    REBARINFO info{sizeof(info), RBIM_IMAGELIST, himl};
    SendMessageW(bands, RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info));
  }
  auto* state = new CommandBandsState;
  state->parent = hwndParent;
  if (!SetPropW(bands, kStateProperty, state) ||
      !SetWindowSubclass(bands, BandsProc, kBandsSubclassId, reinterpret_cast<DWORD_PTR>(state))) {
    RemovePropW(bands, kStateProperty);
    delete state;
    DestroyWindow(bands);
    return nullptr;
  }
  SetWindowSubclass(hwndParent, ParentProc, kParentSubclassId, reinterpret_cast<DWORD_PTR>(bands));
  // On the handheld the system sends WM_HIBERNATE by itself; here the watcher does, from the
  // moment the application has a frame with command bands.
  Handheld_StartLowMemoryWatch();
  return bands;
}

BOOL CommandBands_AddBands(HWND hwndCmdBands, HINSTANCE hinst, UINT cBands, LPREBARBANDINFOW prbbi) {
  auto* state = FindBandsState(hwndCmdBands);
  if (!state || (cBands > 0 && !prbbi)) return FALSE;
  for (UINT i = 0; i < cBands; ++i) {
    REBARBANDINFOW band = prbbi[i];
    band.cbSize = sizeof(band);
    const UINT id = (band.fMask & RBBIM_ID) ? band.wID : 0;
    HWND bar = CreateCommandBar(hinst, hwndCmdBands, static_cast<int>(id), true);
    if (!bar) return FALSE;
    band.fMask |= RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE;
    if (!(prbbi[i].fMask & RBBIM_STYLE)) band.fStyle = 0;
    band.hwndChild = bar;
    band.cxMinChild = 0;
    band.cyMinChild = band.cyChild = band.cyMaxChild = static_cast<UINT>(state->childHeight);
    band.cyIntegral = 0;
    if (!SendMessageW(hwndCmdBands, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band))) {
      DestroyWindow(bar);
      return FALSE;
    }
    state->bands[id] = BandRestore{(band.fMask & RBBIM_SIZE) ? band.cx : 0, false};
  }
  SendMessageW(hwndCmdBands, WM_SIZE, 0, 0);  // take the parent's width
  CalibrateRowHeight(hwndCmdBands, *state);
  return TRUE;
}

HWND CommandBands_GetCommandBar(HWND hwndCmdBands, UINT uBand) {
  if (!FindBandsState(hwndCmdBands)) return nullptr;
  REBARBANDINFOW info;
  return GetBand(hwndCmdBands, uBand, RBBIM_CHILD, info) ? info.hwndChild : nullptr;
}

BOOL CommandBands_GetRestoreInformation(HWND hwndCmdBands, UINT uBand, LPCOMMANDBANDSRESTOREINFO pcbr) {
  auto* state = FindBandsState(hwndCmdBands);
  if (!state || !pcbr || pcbr->cbSize < sizeof(COMMANDBANDSRESTOREINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  REBARBANDINFOW info;
  if (!GetBand(hwndCmdBands, uBand, RBBIM_ID | RBBIM_STYLE | RBBIM_SIZE, info)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const BandRestore& restore = state->bands[info.wID];
  pcbr->wID = info.wID;
  pcbr->fStyle = info.fStyle;
  pcbr->fMaximized = restore.maximized ? TRUE : FALSE;
  pcbr->cxRestored = restore.maximized ? restore.cxRestored : info.cx;
  return TRUE;
}

UINT CommandBands_Height(HWND hwndCmdBands) {
  if (!FindBandsState(hwndCmdBands)) return 0;
  return static_cast<UINT>(SendMessageW(hwndCmdBands, RB_GETBARHEIGHT, 0, 0));
}

BOOL CommandBands_Show(HWND hwndCmdBands, BOOL fShow) {
  if (!FindBandsState(hwndCmdBands)) return FALSE;
  ShowWindow(hwndCmdBands, fShow ? SW_SHOWNOACTIVATE : SW_HIDE);
  // The parent lays its view out again, now with or without the bands above it.
  HWND parent = GetParent(hwndCmdBands);
  RECT rc{};
  GetClientRect(parent, &rc);
  SendMessageW(parent, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right, rc.bottom));
  return TRUE;
}

BOOL CommandBands_IsVisible(HWND hwndCmdBands) { return IsWindowVisible(hwndCmdBands); }
