// CNumericDialog: the setup walk over the child controls, the Poke data exchange and checks,
// and the dialog's own idle-task timer and idle kicks.
#include "framework/numeric_dialog.h"

#include <climits>
#include <cwchar>
#include <cwctype>
#include <utility>

#include "framework/app_model.h"
#include "framework/app_ui.h"
#include "platform/classlib/data_exchange.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/library_text.h"
#include "platform/classlib/win_app.h"

IMPLEMENT_DYNAMIC(CNumericDialog, CDialogBase)

BEGIN_MESSAGE_MAP(CNumericDialog, CDialogBase)
  ON_WM_TIMER()
  ON_WM_CLOSE()
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

namespace {

constexpr size_t kMaxUnpackedChars = 73;
constexpr DWORD kMirroredLayout = 0x00200000;  // WS_EX_LAYOUTRTL
constexpr DWORD kEditStyle = WS_CHILD | WS_TABSTOP;

// The marks a static's text starts with, and what each becomes.
enum class EditKind { Float, Integer, Cardinal };
struct Mark {
  const wchar_t* text;
  EditKind kind;
  int checkpoint;  // reported when the edit cannot be made
};
constexpr Mark kMarks[] = {
    {L"CFloatEdit", EditKind::Float, kCheckpointFloatEdit},
    {L"CIntegerEdit", EditKind::Integer, kCheckpointIntegerEdit},
    {L"CCardinalEdit", EditKind::Cardinal, kCheckpointCardinalEdit},
};

bool ClassIs(HWND wnd, const wchar_t* name) {
  wchar_t cls[32] = L"";
  GetClassNameW(wnd, cls, 32);
  return lstrcmpiW(cls, name) == 0;
}

// The leading decimal number of a text, as the C library reads it (0 without one).
int LeadingInt(const std::wstring& text) {
  long long v = std::wcstoll(text.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

CNumericDialog::CNumericDialog(UINT dialogId, CWnd* parent, int captionId, void* ownerData, void* data)
    : CDialogBase(dialogId, parent),
      m_pOwnerData(ownerData),
      m_pData(data),
      m_nDialogId(dialogId),
      m_nCaptionId(captionId) {
  LOGFONTW lf{};
  GetObjectW(GetStockObject(SYSTEM_FONT), sizeof lf, &lf);
  HDC screen = GetDC(nullptr);
  lf.lfHeight = GetDeviceCaps(screen, LOGPIXELSY) * 10 / 72;
  ReleaseDC(nullptr, screen);
  lf.lfWeight = FW_NORMAL;
  m_pFont = std::make_unique<CFont>();
  m_pFont->CreateFontIndirect(&lf);
}

// The edits go before the font they show.
CNumericDialog::~CNumericDialog() {
  for (auto& edit : m_pFloatEdits) edit.reset();
  for (auto& edit : m_pIntegerEdits) edit.reset();
  for (auto& edit : m_pCardinalEdits) edit.reset();
}

INT_PTR CNumericDialog::Run(UINT dialogId, CWnd* parent, int captionId, void* ownerData, void* data) {
  CNumericDialog dialog(dialogId, parent, captionId, ownerData, data);
  return dialog.DoModal();
}

std::wstring CNumericDialog::UnpackComboText(const std::wstring& packed) {
  std::wstring text;
  for (wchar_t unit : packed) {
    const wchar_t pair[2] = {static_cast<wchar_t>(unit & 0xFF), static_cast<wchar_t>((unit >> 8) & 0xFF)};
    for (wchar_t c : pair) {
      if (c == 0 || text.size() >= kMaxUnpackedChars) goto done;
      text += c;
    }
  }
done:
  while (!text.empty() && std::iswspace(text.back())) text.pop_back();
  return text;
}

void CNumericDialog::UnpackComboBox(HWND combo) {
  const int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = count - 1; i >= 0; --i) {
    const int length = static_cast<int>(::SendMessageW(combo, CB_GETLBTEXTLEN, i, 0));
    if (length < 0) continue;
    std::wstring packed(static_cast<size_t>(length) + 1, L'\0');
    ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(packed.data()));
    packed.resize(wcslen(packed.c_str()));
    const std::wstring text = UnpackComboText(packed);
    ::SendMessageW(combo, CB_DELETESTRING, i, 0);
    ::SendMessageW(combo, CB_INSERTSTRING, i, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

void CNumericDialog::ConvertMarkedStatic(HWND control) {
  wchar_t buffer[32] = L"";
  ::GetWindowTextW(control, buffer, 32);
  const Mark* mark = nullptr;
  for (const Mark& m : kMarks)
    if (wcsncmp(buffer, m.text, wcslen(m.text)) == 0) mark = &m;
  if (!mark) return;
  // Room for one more edit of this kind; further marked statics stay statics.
  int* count = mark->kind == EditKind::Float     ? &m_nFloatEdits
               : mark->kind == EditKind::Integer ? &m_nIntegerEdits
                                                 : &m_nCardinalEdits;
  if (*count >= kMaxEdits) return;

  CRect rect;
  ::GetWindowRect(control, &rect);
  const int id = ::GetDlgCtrlID(control);
  ::DestroyWindow(control);
  ScreenToClient(&rect);
  if (GetExStyle() & kMirroredLayout) std::swap(rect.left, rect.right);

  std::unique_ptr<CNumericEdit> edit;
  switch (mark->kind) {
    case EditKind::Float: edit = std::make_unique<CFloatEdit>(); break;
    case EditKind::Integer: edit = std::make_unique<CIntegerEdit>(); break;
    case EditKind::Cardinal: edit = std::make_unique<CCardinalEdit>(); break;
  }
  if (!edit->CreateEx(WS_EX_CLIENTEDGE, L"EDIT", L"", kEditStyle, rect, this, static_cast<UINT>(id))) {
    edit.reset();
    if (CAppUI* frame = GetMainFrame()) frame->ReportCheckpoint(mark->checkpoint);
    AfxThrowMemoryException();
  }
  edit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(*m_pFont)), TRUE);
  edit->ShowWindow(SW_SHOW);
  CNumericEdit* const made = edit.release();
  switch (mark->kind) {
    case EditKind::Float: m_pFloatEdits[m_nFloatEdits++].reset(static_cast<CFloatEdit*>(made)); break;
    case EditKind::Integer: m_pIntegerEdits[m_nIntegerEdits++].reset(static_cast<CIntegerEdit*>(made)); break;
    case EditKind::Cardinal: m_pCardinalEdits[m_nCardinalEdits++].reset(static_cast<CCardinalEdit*>(made)); break;
  }
}

BOOL CNumericDialog::OnInitDialog() {
  CDialogBase::OnInitDialog();
  if (m_nCaptionId != kNoCaption) SetWindowText(AfxLoadString(static_cast<UINT>(m_nCaptionId)));
  if (HWND ok = ::GetDlgItem(m_hWnd, IDOK)) ::DestroyWindow(ok);
  if (HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL)) ::DestroyWindow(cancel);

  // The next child is taken before the current one is processed: a replaced control must not
  // end the walk.
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;) {
    HWND next = ::GetWindow(child, GW_HWNDNEXT);
    if (ClassIs(child, L"combobox"))
      UnpackComboBox(child);
    else if (ClassIs(child, L"static"))
      ConvertMarkedStatic(child);
    child = next;
  }

  bool focusSet = false;
  if (m_nDialogId == kPokeDialogId)
    if (HWND address = ::GetDlgItem(m_hWnd, kPokeAddressControl)) {
      ::SetFocus(address);
      focusSet = true;
    }
  // This move is the first after initialisation: the base then places the dialog at full width.
  CenterWindow();
  if (UINT_PTR id = SetTimer(kTimerId, kTimerMs)) {
    m_nOwnTimerId = id;
    m_bOwnTimerActive = TRUE;
  }
  return focusSet ? FALSE : TRUE;
}

void CNumericDialog::DoDataExchange(CDataExchange* dx) {
  if (m_nDialogId != kPokeDialogId || !m_pData) return;
  int* values = static_cast<int*>(m_pData);
  if (!dx->m_bSaveAndValidate) {
    SetDlgItemText(kPokeAddressControl, AfxFormat(L"%d", values[0]));
    return;
  }
  values[0] = LeadingInt(GetDlgItemText(kPokeAddressControl));
  values[1] = LeadingInt(GetDlgItemText(kPokeValueControl));
}

void CNumericDialog::OnOK() { OnConfirm(); }

void CNumericDialog::OnConfirm() {
  UpdateData(TRUE);
  if (m_nDialogId == kPokeDialogId && m_pData) {
    const int* values = static_cast<const int*>(m_pData);
    if (values[0] < 0 || values[0] > 65535) {
      ReportRangeError(kAddressRangeMessage, kPokeAddressControl);
      return;
    }
    if (values[1] < 0 || values[1] > 255) {
      ReportRangeError(kValueRangeMessage, kPokeAddressControl);
      return;
    }
  }
  EndDialog(IDOK);
}

int CNumericDialog::ReportRangeError(UINT messageId, int controlId) {
  if (messageId != 0)
    if (CAppUI* frame = GetMainFrame()) frame->ShowStatusTextById(messageId);
  if (controlId != 0)
    if (HWND control = ::GetDlgItem(m_hWnd, controlId))
      SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
  return 0;
}

void CNumericDialog::OnTimer(UINT_PTR id) {
  // The base dialog's timer has the same identifier: this dialog's timer replaced it.
  TimerTick(id, m_bOwnTimerActive, m_nOwnTimerId, kTimerIdleLevel);
}

void CNumericDialog::OnClose() {
  if (m_bOwnTimerActive) {
    KillTimer(m_nOwnTimerId);
    m_bOwnTimerActive = FALSE;
  }
  CDialogBase::OnClose();
}

LRESULT CNumericDialog::OnKickIdle(WPARAM, LPARAM count) {
  CAppUI* frame = GetMainFrame();
  return frame ? frame->RunIdleTasks(static_cast<int>(count), 0) : 0;
}
