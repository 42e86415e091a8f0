// The handheld-only functions the programs call (command bands and command bars, the input panel,
// the low-memory message), provided on the desktop's rebar and toolbar controls so the same code
// runs on Win32 and under Wine. Names and values follow the handheld platform's documented API.
#pragma once

#include <windows.h>

#include <commctrl.h>

// ---- Messages ----------------------------------------------------------------------------------

// The system asks the application to give memory back (sent to its top-level windows).
#ifndef WM_HIBERNATE
#define WM_HIBERNATE 0x03FF
#endif

// On the handheld, TB_SETTOOLTIPS hands a command bar an array of tooltip texts (wParam: count,
// lParam: const wchar_t* const*), not a tooltip window as on the desktop. The command bars here
// answer this value; code written for the handheld sends it under its handheld name.
#undef TB_SETTOOLTIPS
#define TB_SETTOOLTIPS (WM_USER + 81)

// ---- Command bands (a rebar whose every band holds a command bar) ------------------------------

// Restore information of one band, as saved between runs (20 bytes).
typedef struct tagCOMMANDBANDSRESTOREINFO {
  UINT cbSize;      // sizeof(COMMANDBANDSRESTOREINFO), set by the caller
  UINT wID;         // band identifier
  UINT fStyle;      // band style flags (RBBS_*)
  UINT cxRestored;  // width of the band when not maximized
  BOOL fMaximized;  // the band is maximized
} COMMANDBANDSRESTOREINFO, *LPCOMMANDBANDSRESTOREINFO;

// Height of one row of command bands, as on the handheld: two rows make a bar 50 pixels high.
#define COMMANDBANDS_ROW_HEIGHT 25

// Creates the command bands control at the top of hwndParent. dwStyles: RBS_* / CCS_* styles;
// himl: images shown at the start of the bands (a band's iImage), may be null.
HWND CommandBands_Create(HINSTANCE hinst, HWND hwndParent, UINT wID, DWORD dwStyles, HIMAGELIST himl);

// Adds cBands bands; each gets its own command bar (its hwndChild is ignored). Band widths (cx)
// and styles (RBBS_BREAK, RBBS_NOGRIPPER, ...) are taken from the descriptions.
BOOL CommandBands_AddBands(HWND hwndCmdBands, HINSTANCE hinst, UINT cBands, LPREBARBANDINFOW prbbi);

// The command bar of the band at index uBand, or null.
HWND CommandBands_GetCommandBar(HWND hwndCmdBands, UINT uBand);

// Fills pcbr (cbSize set by the caller) for the band at index uBand.
BOOL CommandBands_GetRestoreInformation(HWND hwndCmdBands, UINT uBand, LPCOMMANDBANDSRESTOREINFO pcbr);

// Total height of the bands (RB_GETBARHEIGHT), 0 when hidden.
UINT CommandBands_Height(HWND hwndCmdBands);

BOOL CommandBands_Show(HWND hwndCmdBands, BOOL fShow);
BOOL CommandBands_IsVisible(HWND hwndCmdBands);

// ---- Command bars (a toolbar that can hold a menu bar) -----------------------------------------

// A stand-alone command bar at the top of hwndParent.
HWND CommandBar_Create(HINSTANCE hInst, HWND hwndParent, int idCmdBar);

// Inserts the menu bar of menu resource idMenu (from hInst) before button iButton. Each popup of
// the menu becomes a button that opens it as a drop-down; its commands go to the top-level window.
BOOL CommandBar_InsertMenubar(HWND hwndCB, HINSTANCE hInst, WORD idMenu, WORD iButton);
// As above; pszMenu is MAKEINTRESOURCE(id) or a name with hInst, or an HMENU when hInst is null.
BOOL CommandBar_InsertMenubarEx(HWND hwndCB, HINSTANCE hInst, LPWSTR pszMenu, WORD iButton);

// The menu of the command bar's menu bar (iButton is the menu bar's button index, 0 in practice),
// or null when it has none.
HMENU CommandBar_GetMenu(HWND hwndCB, WORD iButton);

// Adds iNumImages images of the bitmap resource idBitmap (or a standard bitmap with HINST_COMMCTRL);
// returns the index of the first, or -1.
int CommandBar_AddBitmap(HWND hwndCB, HINSTANCE hInst, int idBitmap, int iNumImages, int iImageWidth,
                         int iImageHeight);

BOOL CommandBar_AddButtons(HWND hwndCB, UINT uNumButtons, const TBBUTTON* lpButtons);
BOOL CommandBar_InsertButton(HWND hwndCB, int iButton, const TBBUTTON* lpButton);

// Tooltip texts for the buttons, in button order, separators and menu bar not counted. The texts
// are not copied: the caller keeps them alive as long as the bar.
BOOL CommandBar_AddToolTips(HWND hwndCB, UINT uNumToolTips, const LPWSTR* lpToolTips);

// Redraws the menu bar after its menu changed.
BOOL CommandBar_DrawMenuBar(HWND hwndCB, WORD iButton);

int CommandBar_Height(HWND hwndCB);
BOOL CommandBar_Show(HWND hwndCB, BOOL fShow);
BOOL CommandBar_IsVisible(HWND hwndCB);
void CommandBar_Destroy(HWND hwndCB);

// ---- Input panel ---------------------------------------------------------------------------------

#ifndef SPI_SETSIPINFO
#define SPI_SETSIPINFO 224
#define SPI_GETSIPINFO 225
#endif
#define SIPF_OFF 0x00000000
#define SIPF_ON 0x00000001
#define SIPF_DOCKED 0x00000002
#define SIPF_LOCKED 0x00000004

typedef struct tagSIPINFO {
  DWORD cbSize;
  DWORD fdwFlags;         // SIPF_*
  RECT rcVisibleDesktop;  // the part of the screen the panel leaves free
  RECT rcSipRect;         // where the panel is
  DWORD dwImDataSize;
  void* pvImData;
} SIPINFO, *PSIPINFO;

// The desktop has no input panel: SPI_GETSIPINFO reports it off with the whole work area visible,
// and SPI_SETSIPINFO fails (ERROR_NOT_SUPPORTED), so nothing is ever raised or lowered.
BOOL SHSipInfo(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni);

// ---- Low memory ------------------------------------------------------------------------------------

// Sends WM_HIBERNATE to every top-level window of this process; returns how many got it.
int Handheld_SendHibernate(void);

// Starts watching the system's low-memory notification: while memory is low, WM_HIBERNATE is posted
// to the process's top-level windows (at most once per low-memory episode). CommandBands_Create
// starts it, as the handheld's system sends the message by itself; starting it again does nothing.
BOOL Handheld_StartLowMemoryWatch(void);
void Handheld_StopLowMemoryWatch(void);
// Makes the watcher act as if the system had reported low memory (for tests).
void Handheld_SimulateLowMemory(void);

// ---- Test hooks for the input panel ------------------------------------------------------------------

// Pretends a docked input panel exists (present) or not (the default), so that code raising and
// lowering the panel can be tested; Handheld_IsInputPanelOn tells the pretended panel's state.
void Handheld_SetInputPanelPresent(BOOL present, BOOL on);
BOOL Handheld_IsInputPanelOn(void);
