// CNumericDialog: a dialog whose setup turns marked static controls ("CFloatEdit",
// "CIntegerEdit", "CCardinalEdit") into numeric edits, unpacks combo-box texts, drops the OK and
// Cancel buttons, and keeps the idle tasks running; it also carries the Poke dialog's data
// exchange and checks (address, then value).
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "framework/dialog_base.h"
#include "framework/numeric_edit.h"
#include "platform/classlib/gdi.h"

class CNumericDialog : public CDialogBase {
  DECLARE_DYNAMIC(CNumericDialog)
 public:
  static constexpr UINT kPokeDialogId = 123;
  static constexpr int kPokeAddressControl = 1030;
  static constexpr int kPokeValueControl = 1031;
  static constexpr UINT kAddressRangeMessage = 32005;
  static constexpr UINT kValueRangeMessage = 32006;
  static constexpr int kMaxEdits = 20;
  static constexpr int kNoCaption = -1;
  static constexpr int kTimerIdleLevel = 15;

  // `data` points at what the dialog edits: for dialog 123 two 32-bit integers, address then value.
  CNumericDialog(UINT dialogId, CWnd* parent, int captionId, void* ownerData, void* data);
  ~CNumericDialog() override;

  // Constructs, runs and destroys the dialog; returns the modal result.
  static INT_PTR Run(UINT dialogId, CWnd* parent, int captionId, void* ownerData, void* data);

  // ---- Virtual operations -------------------------------------------------------------------
  // The OK command (also Enter): saves and checks the data, then ends the dialog with IDOK.
  virtual void OnConfirm();

  // ---- Operations ---------------------------------------------------------------------------
  // Shows `messageId` as the main frame's status text and moves the focus to control `controlId`
  // (each only when not 0); returns 0.
  int ReportRangeError(UINT messageId, int controlId);
  // A combo-box text whose 16-bit units each hold two 8-bit characters (low byte first) as one
  // character per byte, without trailing white space, at most 73 characters.
  static std::wstring UnpackComboText(const std::wstring& packed);

  // ---- Attributes ---------------------------------------------------------------------------
  int GetFloatEditCount() const { return m_nFloatEdits; }
  int GetIntegerEditCount() const { return m_nIntegerEdits; }
  int GetCardinalEditCount() const { return m_nCardinalEdits; }
  CFloatEdit* GetFloatEdit(int i) const { return i >= 0 && i < m_nFloatEdits ? m_pFloatEdits[i].get() : nullptr; }
  CIntegerEdit* GetIntegerEdit(int i) const {
    return i >= 0 && i < m_nIntegerEdits ? m_pIntegerEdits[i].get() : nullptr;
  }
  CCardinalEdit* GetCardinalEdit(int i) const {
    return i >= 0 && i < m_nCardinalEdits ? m_pCardinalEdits[i].get() : nullptr;
  }
  BOOL IsOwnTimerActive() const { return m_bOwnTimerActive; }
  void* GetOwnerData() const { return m_pOwnerData; }

  // ---- Overrides ----------------------------------------------------------------------------
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

 protected:
  void OnTimer(UINT_PTR id);
  void OnClose();
  LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);

  // Replaces the static `control` by a numeric edit of the kind its text names, if it names one.
  void ConvertMarkedStatic(HWND control);
  void UnpackComboBox(HWND combo);

  void* m_pOwnerData;
  void* m_pData;
  UINT m_nDialogId;
  int m_nCaptionId;
  std::unique_ptr<CFloatEdit> m_pFloatEdits[kMaxEdits];
  std::unique_ptr<CIntegerEdit> m_pIntegerEdits[kMaxEdits];
  std::unique_ptr<CCardinalEdit> m_pCardinalEdits[kMaxEdits];
  int m_nFloatEdits = 0;
  int m_nIntegerEdits = 0;
  int m_nCardinalEdits = 0;
  std::unique_ptr<CFont> m_pFont;
  BOOL m_bOwnTimerActive = FALSE;
  UINT_PTR m_nOwnTimerId = 0;

  DECLARE_MESSAGE_MAP()
};
