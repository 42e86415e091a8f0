// Property sheets: building the sheet from the pages, the modal run, and the page notifications.
#include "platform/classlib/property_sheet.h"

#include <cstring>

#include "platform/classlib/library_text.h"
#include "platform/classlib/win_app.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {
CPropertySheet* g_sheetCreating = nullptr;
}

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId, nullptr) {
  if (captionId) m_strCaption = AfxLoadString(captionId);
}

INT_PTR CALLBACK CPropertyPage::PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  auto* psp = reinterpret_cast<PROPSHEETPAGEW*>(lParam);
  auto* page = reinterpret_cast<CPropertyPage*>(psp->lParam);
  if (!page || !page->SubclassWindow(hwnd)) return TRUE;
  // Through the library's procedure, so an exception in OnInitDialog is handled there.
  return KclWindowProc(hwnd, WM_INITDIALOG, wParam, lParam);
}

BOOL CPropertyPage::OnSetActive() {
  if (m_bFirstSetActive)
    m_bFirstSetActive = FALSE;
  else
    UpdateData(FALSE);
  return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
LRESULT CPropertyPage::OnWizardBack() { return 0; }
LRESULT CPropertyPage::OnWizardNext() { return 0; }
BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

void CPropertyPage::SetModified(BOOL changed) {
  HWND sheet = ::GetParent(m_hWnd);
  if (sheet) ::SendMessageW(sheet, changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* nm = reinterpret_cast<NMHDR*>(lParam);
  LRESULT r = 0;
  switch (nm->code) {
    case PSN_SETACTIVE: r = OnSetActive() ? 0 : -1; break;
    case PSN_KILLACTIVE: r = OnKillActive() ? FALSE : TRUE; break;
    case PSN_APPLY:
      if (OnApply()) {
        r = PSNRET_NOERROR;
        if (m_pSheet) m_pSheet->m_nModalResult = IDOK;
      } else {
        r = PSNRET_INVALID_NOCHANGEPAGE;
      }
      break;
    case PSN_RESET: OnReset(); break;
    case PSN_QUERYCANCEL: r = OnQueryCancel() ? FALSE : TRUE; break;
    case PSN_WIZBACK: r = OnWizardBack(); break;
    case PSN_WIZNEXT: r = OnWizardNext(); break;
    case PSN_WIZFINISH:
      if (OnWizardFinish()) {
        r = FALSE;
        if (m_pSheet) m_pSheet->m_nModalResult = ID_WIZFINISH;
      } else {
        r = TRUE;
      }
      break;
    default: return CDialog::OnNotify(wParam, lParam, result);
  }
  SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, r);
  *result = r;
  return TRUE;
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : m_strCaption(AfxLoadString(captionId)), m_pParentWnd(parent), m_nStartPage(selectPage) {}

CPropertySheet::CPropertySheet(const wchar_t* caption, CWnd* parent, UINT selectPage)
    : m_strCaption(caption ? caption : L""), m_pParentWnd(parent), m_nStartPage(selectPage) {}

void CPropertySheet::AddPage(CPropertyPage* page) {
  m_pages.push_back(page);
  page->m_pSheet = this;
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
  if (!m_hWnd) return GetPage(static_cast<int>(m_nStartPage));
  HWND page = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
  for (CPropertyPage* p : m_pages)
    if (p->m_hWnd && p->m_hWnd == page) return p;
  return nullptr;
}

int CPropertySheet::GetActiveIndex() const {
  CPropertyPage* active = GetActivePage();
  for (size_t i = 0; i < m_pages.size(); ++i)
    if (m_pages[i] == active) return static_cast<int>(i);
  return -1;
}

BOOL CPropertySheet::SetActivePage(int index) {
  if (index < 0 || index >= GetPageCount()) return FALSE;
  if (!m_hWnd) {
    m_nStartPage = static_cast<UINT>(index);
    return TRUE;
  }
  return static_cast<BOOL>(::SendMessageW(m_hWnd, PSM_SETCURSEL, static_cast<WPARAM>(index), 0));
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) {
  for (size_t i = 0; i < m_pages.size(); ++i)
    if (m_pages[i] == page) return SetActivePage(static_cast<int>(i));
  return FALSE;
}

void CPropertySheet::SetWizardButtons(DWORD flags) {
  if (m_hWnd) ::SendMessageW(m_hWnd, PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(flags));
}

void CPropertySheet::SetFinishText(const wchar_t* text) {
  if (m_hWnd) ::SendMessageW(m_hWnd, PSM_SETFINISHTEXTW, 0, reinterpret_cast<LPARAM>(text));
}

BOOL CPropertySheet::PressButton(int button) {
  if (!m_hWnd) return FALSE;
  // Posted, as the system's own macro does: a press from inside a notification handler (Back
  // pressing Cancel) must not run the sheet's close while that handler is still on the stack.
  return ::PostMessageW(m_hWnd, PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0);
}

int CALLBACK CPropertySheet::SheetCallback(HWND hwnd, UINT message, LPARAM lParam) {
  if (message == PSCB_PRECREATE && lParam) {
    // The sheet is made hidden and shown by DoModal after OnInitDialog: a sheet the program
    // places there would otherwise flash at its default place first (and leave a stale patch on
    // the window below until that repaints).
    auto* bytes = reinterpret_cast<unsigned char*>(lParam);
    WORD head[2];
    std::memcpy(head, bytes, sizeof head);
    // A DLGTEMPLATEEX (version 1, signature 0xFFFF) has its style after the help id and ex style.
    unsigned char* at = (head[0] == 1 && head[1] == 0xFFFF) ? bytes + 12 : bytes;
    DWORD style;
    std::memcpy(&style, at, sizeof style);
    style &= ~static_cast<DWORD>(WS_VISIBLE);
    std::memcpy(at, &style, sizeof style);
  }
  if (message == PSCB_INITIALIZED && g_sheetCreating && !g_sheetCreating->m_hWnd)
    g_sheetCreating->SubclassWindow(hwnd);
  return 0;
}

BOOL CPropertySheet::ContinueModal() {
  return CWnd::ContinueModal() && ::SendMessageW(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) != 0;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg) {
  if (!m_hWnd) return FALSE;
  if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
  return static_cast<BOOL>(::SendMessageW(m_hWnd, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(msg)));
}

void CPropertySheet::EndDialog(int result) { EndModalLoop(result); }

INT_PTR CPropertySheet::DoModal() {
  if (m_pages.empty()) return -1;
  std::vector<PROPSHEETPAGEW> pages(m_pages.size());
  for (size_t i = 0; i < m_pages.size(); ++i) {
    CPropertyPage* p = m_pages[i];
    p->m_pSheet = this;
    p->m_bFirstSetActive = TRUE;
    PROPSHEETPAGEW& s = pages[i];
    s = p->m_psp;
    s.dwSize = sizeof(PROPSHEETPAGEW);
    s.hInstance = AfxGetResourceHandle();
    s.pszTemplate = MAKEINTRESOURCEW(p->m_nIDTemplate);
    s.pfnDlgProc = CPropertyPage::PageProc;
    s.lParam = reinterpret_cast<LPARAM>(p);
    if (!p->m_strCaption.empty()) {
      s.dwFlags |= PSP_USETITLE;
      s.pszTitle = p->m_strCaption.c_str();
    }
  }
  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : AfxSafeHwnd(AfxGetMainWnd());
  if (owner) owner = ::GetAncestor(owner, GA_ROOT);
  PROPSHEETHEADERW header = m_psh;
  header.dwSize = sizeof(PROPSHEETHEADERW);
  header.dwFlags |= PSH_PROPSHEETPAGE | PSH_MODELESS | PSH_USECALLBACK;
  header.hwndParent = owner;
  header.hInstance = AfxGetResourceHandle();
  header.pszCaption = m_strCaption.c_str();
  header.nPages = static_cast<UINT>(pages.size());
  header.nStartPage = m_nStartPage < pages.size() ? m_nStartPage : 0;
  header.ppsp = pages.data();
  header.pfnCallback = SheetCallback;

  bool enableOwner = false;
  if (owner && ::IsWindowEnabled(owner)) {
    ::EnableWindow(owner, FALSE);
    enableOwner = true;
  }
  m_nModalResult = IDCANCEL;
  m_nFlags |= WF_CONTINUEMODAL;
  CPropertySheet* saved = g_sheetCreating;
  g_sheetCreating = this;
  auto created = PropertySheetW(&header);
  g_sheetCreating = saved;
  HWND self = (created == 0 || created == -1) ? nullptr : reinterpret_cast<HWND>(created);
  auto cleanUp = [&] {
    m_nFlags &= ~WF_CONTINUEMODAL;
    if (enableOwner) ::EnableWindow(owner, TRUE);
    if (self && ::IsWindow(self)) {
      if (owner && ::GetActiveWindow() == self) ::SetActiveWindow(owner);
      ::DestroyWindow(self);
    }
  };
  if (!self) {
    cleanUp();
    return -1;
  }
  if (!m_hWnd) SubclassWindow(self);
  try {
    OnInitDialog();
  } catch (...) {
    cleanUp();
    throw;
  }
  if (!::IsWindowVisible(self)) ::ShowWindow(self, SW_SHOWNORMAL);
  RunModalLoop();
  if (::IsWindow(self))
    ::SetWindowPos(self, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  cleanUp();
  return m_nModalResult;
}
