// CDialogBase: the framework's dialog. It takes the full screen width, raises the input panel
// while it is open, marks the main frame as showing a modal box, and keeps the application's
// idle tasks (the emulation) running from a 10 ms timer.
#pragma once

#include <windows.h>

#include "platform/classlib/dialog.h"

class CDialogBase : public CDialog {
  DECLARE_DYNAMIC(CDialogBase)
 public:
  CDialogBase(UINT templateId, CWnd* parent = nullptr);
  ~CDialogBase() override;

  // The main frame's m_bModalActive is set while the modal run lasts; the input panel this
  // dialog raised is lowered at the end.
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;

  BOOL m_bUseInputPanel = TRUE;  // raise the input panel at initialisation

  BOOL IsTimerActive() const { return m_bTimerActive; }
  BOOL IsPanelRaised() const { return m_bPanelRaised; }

  // The idle-task level of the base dialog's timer.
  static constexpr int kTimerIdleLevel = 25;
  static constexpr UINT_PTR kTimerId = 1;
  static constexpr UINT kTimerMs = 10;
  // Room the layout leaves below a dialog on its parent (the input panel and the bands).
  static constexpr int kReservedHeight = 80;

 protected:
  void OnTimer(UINT_PTR id);
  void OnClose();
  void OnMove(int x, int y);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);

  // Lowers the input panel when this dialog raised it.
  void LowerInputPanel();
  // Runs the idle tasks at `level` for a tick of timer `id` (the timer of `active`/`timerId`);
  // kills the timer when there is nothing to run or the frame has given its view up.
  void TimerTick(UINT_PTR id, BOOL& active, UINT_PTR timerId, int level);

  BOOL m_bTimerActive = FALSE;
  UINT_PTR m_nTimerId = 0;
  BOOL m_bFirstMove = FALSE;
  BOOL m_bPanelRaised = FALSE;

  DECLARE_MESSAGE_MAP()
};
