// Dialogs: creation from resources, the modal run, ending and data exchange.
#include "platform/classlib/dialog.h"

#include "platform/classlib/data_exchange.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/win_app.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, HandleOK)
  ON_COMMAND(IDCANCEL, HandleCancel)
END_MESSAGE_MAP()

namespace {
// Everything reaches the dialog object through its hooked window procedure first.
INT_PTR CALLBACK PassiveDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

const DLGTEMPLATE* CDialog::LoadTemplate() const {
  HINSTANCE instance = AfxGetResourceHandle();
  HRSRC res = FindResourceW(instance, MAKEINTRESOURCEW(m_nIDTemplate), MAKEINTRESOURCEW(5) /* RT_DIALOG */);
  if (!res) return nullptr;
  HGLOBAL data = LoadResource(instance, res);
  return data ? static_cast<const DLGTEMPLATE*>(LockResource(data)) : nullptr;
}

HWND CDialog::CreateFromTemplate(HWND owner) {
  const DLGTEMPLATE* tpl = LoadTemplate();
  if (!tpl) return nullptr;
  return CreateDialogHooked(tpl, owner, PassiveDialogProc, 0);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_nIDTemplate = templateId;
  m_pParentWnd = parent;
  HWND owner = parent ? parent->m_hWnd : AfxSafeHwnd(AfxGetMainWnd());
  return CreateFromTemplate(owner) != nullptr;
}

INT_PTR CDialog::DoModal() {
  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : AfxSafeHwnd(AfxGetMainWnd());
  if (owner) owner = ::GetAncestor(owner, GA_ROOT);
  bool enableOwner = false;
  if (owner && ::IsWindowEnabled(owner)) {
    ::EnableWindow(owner, FALSE);
    enableOwner = true;
  }
  m_nModalResult = -1;
  m_nFlags |= WF_CONTINUEMODAL;
  HWND self = CreateFromTemplate(owner);
  if (self) {
    if (m_nFlags & WF_CONTINUEMODAL) {
      if (!::IsWindowVisible(self)) ::ShowWindow(self, SW_SHOWNORMAL);
      RunModalLoop();
    }
    if (::IsWindow(self))
      ::SetWindowPos(self, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  }
  m_nFlags &= ~WF_CONTINUEMODAL;
  if (enableOwner) ::EnableWindow(owner, TRUE);
  if (owner && self && ::GetActiveWindow() == self) ::SetActiveWindow(owner);
  if (self && ::IsWindow(self)) ::DestroyWindow(self);
  return m_nModalResult;
}

void CDialog::EndDialog(int result) {
  if (m_nFlags & (WF_CONTINUEMODAL | WF_MODALLOOP))
    EndModalLoop(result);
  else if (m_hWnd)
    ::EndDialog(m_hWnd, result);
  m_nModalResult = result;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::UpdateData(BOOL save) {
  CDataExchange dx(this, save);
  try {
    DoDataExchange(&dx);
  } catch (CUserException&) {
    return FALSE;  // the check has told the user
  }
  return TRUE;
}

void CDialog::NextDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0); }

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  if (!m_hWnd) return FALSE;
  if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
  return ::IsDialogMessageW(m_hWnd, msg);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog();
  return CWnd::WindowProc(message, wParam, lParam);
}
