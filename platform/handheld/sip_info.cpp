// The input panel: the desktop has none, so SHSipInfo reports it off and refuses to raise it. Tests
// may pretend a docked panel (80 pixels at the bottom of the work area) to exercise raising and lowering.
#include <windows.h>

#include <atomic>

#include "platform/handheld/handheld.h"

namespace {

constexpr int kPretendedPanelHeight = 80;

std::atomic<bool> g_panelPresent{false};
std::atomic<bool> g_panelOn{false};

}  // namespace

void Handheld_SetInputPanelPresent(BOOL present, BOOL on) {
  g_panelPresent = present != FALSE;
  g_panelOn = present && on;
}

BOOL Handheld_IsInputPanelOn(void) { return g_panelOn ? TRUE : FALSE; }

BOOL SHSipInfo(UINT uiAction, UINT, PVOID pvParam, UINT) {
  auto* info = static_cast<SIPINFO*>(pvParam);
  // The structure must at least reach the fields this function fills (a handheld caller's
  // 32-bit layout is 48 bytes; here the pointer at its end is wider).
  if (!info || info->cbSize < offsetof(SIPINFO, dwImDataSize) + sizeof(DWORD)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  switch (uiAction) {
    case SPI_GETSIPINFO: {
      RECT work{};
      SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
      info->fdwFlags = SIPF_OFF;
      info->rcVisibleDesktop = work;
      info->rcSipRect = RECT{work.left, work.bottom, work.right, work.bottom};
      if (g_panelPresent) {
        info->fdwFlags = SIPF_DOCKED | (g_panelOn ? SIPF_ON : 0);
        info->rcSipRect.top = work.bottom - kPretendedPanelHeight;
        if (g_panelOn) info->rcVisibleDesktop.bottom = info->rcSipRect.top;
      }
      info->dwImDataSize = 0;
      if (info->cbSize >= sizeof(SIPINFO)) info->pvImData = nullptr;
      return TRUE;
    }
    case SPI_SETSIPINFO:
      if (!g_panelPresent) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
      }
      g_panelOn = (info->fdwFlags & SIPF_ON) != 0;
      return TRUE;
    default: SetLastError(ERROR_NOT_SUPPORTED); return FALSE;
  }
}
