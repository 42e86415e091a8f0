// The application object: run loop, idle processing, message pump, message boxes, the
// window-procedure exception hook, command-line processing and document templates.
#include "platform/classlib/win_app.h"

#include <shellapi.h>

#include <new>
#include <stdexcept>

#include "platform/classlib/doc_template.h"
#include "platform/classlib/document.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/file_dialog.h"
#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/library_text.h"
#include "platform/classlib/wnd.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
  ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

namespace {

CWinApp* g_app = nullptr;

std::wstring ProgramBaseName() {
  wchar_t path[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring s = path;
  size_t slash = s.find_last_of(L"\\/");
  if (slash != std::wstring::npos) s = s.substr(slash + 1);
  size_t dot = s.find_last_of(L'.');
  if (dot != std::wstring::npos) s = s.substr(0, dot);
  return s;
}

// The command line without the program name (which may be quoted).
const wchar_t* SkipProgramName(const wchar_t* line) {
  if (!line) return L"";
  const wchar_t* p = line;
  if (*p == L'"') {
    ++p;
    while (*p && *p != L'"') ++p;
    if (*p) ++p;
  } else {
    while (*p && *p != L' ' && *p != L'\t') ++p;
  }
  while (*p == L' ' || *p == L'\t') ++p;
  return p;
}

}  // namespace

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

HINSTANCE AfxGetInstanceHandle() {
  if (g_app && g_app->m_hInstance) return g_app->m_hInstance;
  return GetModuleHandleW(nullptr);
}

HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

const wchar_t* AfxGetAppName() { return g_app ? g_app->m_strAppName.c_str() : L""; }

int AfxMessageBox(const wchar_t* text, UINT type, UINT helpId) {
  if (g_app) return g_app->DoMessageBox(text, type, helpId);
  return MessageBoxW(nullptr, text, L"", type);
}

int AfxMessageBox(const std::wstring& text, UINT type, UINT helpId) {
  return AfxMessageBox(text.c_str(), type, helpId);
}

int AfxMessageBox(UINT stringId, UINT type, UINT helpId) {
  return AfxMessageBox(AfxLoadString(stringId).c_str(), type, helpId ? helpId : stringId);
}

int AfxMessageBox(const std::string& text, UINT type, UINT helpId) {
  return AfxMessageBox(AfxWideFromAnsi(text).c_str(), type, helpId);
}

void AfxWinInit(HINSTANCE instance, const wchar_t* cmdLine, int cmdShow) {
  if (!g_app) return;
  g_app->m_hInstance = instance;
  g_app->m_lpCmdLine = cmdLine ? cmdLine : L"";
  g_app->m_nCmdShow = cmdShow;
}

int AfxWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int cmdShow) {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  AfxWinInit(instance, SkipProgramName(GetCommandLineW()), cmdShow);
  // Outside window procedures too, an exception ends in the application's hook (with the null
  // message) rather than in an unexplained crash.
  auto report = [app](CException* e) {
    MSG none{};
    app->ProcessWndProcException(e, &none);
    return -1;
  };
  try {
    if (!app->InitInstance()) {
      if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
      return app->ExitInstance();
    }
    return app->Run();
  } catch (CException& e) {
    return report(&e);
  } catch (std::bad_alloc&) {
    CMemoryException e;
    return report(&e);
  } catch (std::exception& e) {
    CException ex(AfxWideFromAnsi(e.what()));
    return report(&ex);
  }
}

CWinApp::CWinApp(const wchar_t* appName) {
  g_app = this;
  m_strAppName = appName ? appName : ProgramBaseName();
  m_hInstance = GetModuleHandleW(nullptr);
}

CWinApp::~CWinApp() {
  m_templates.clear();
  if (g_app == this) g_app = nullptr;
}

int CWinApp::Run() {
  bool idle = true;
  LONG idleCount = 0;
  MSG peek;
  for (;;) {
    while (idle && !PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idleCount++)) idle = false;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        idle = true;
        idleCount = 0;
      }
    } while (PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE));
  }
}

BOOL CWinApp::OnIdle(LONG count) {
  if (count <= 0) {
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd)) frame->OnIdleUpdateCmdUI();
    return TRUE;
  }
  CWnd::DeleteTempMap();
  return FALSE;
}

BOOL CWinApp::PumpMessage() {
  if (GetMessageW(&m_msgCur, nullptr, 0, 0) <= 0) return FALSE;  // quit (or an invalid call)
  if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
    TranslateMessage(&m_msgCur);
    DispatchMessageW(&m_msgCur);
  }
  return TRUE;
}

BOOL CWinApp::IsIdleMessage(MSG* msg) {
  constexpr UINT kCaretBlinkTimer = 0x0118;
  if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) {
    bool same = msg->message == m_lastMouseMsg && msg->pt.x == m_lastMousePos.x && msg->pt.y == m_lastMousePos.y;
    m_lastMousePos = msg->pt;
    m_lastMouseMsg = msg->message;
    return same ? FALSE : TRUE;
  }
  return msg->message != WM_NULL && msg->message != WM_PAINT && msg->message != kCaretBlinkTimer;
}

int CWinApp::ExitInstance() {
  CloseAllDocuments(TRUE);
  return static_cast<int>(m_msgCur.message == WM_QUIT ? m_msgCur.wParam : 0);
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
  HWND stop = AfxSafeHwnd(m_pMainWnd);
  for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
    if (CWnd* wnd = CWnd::FromHandlePermanent(h))
      if (wnd->PreTranslateMessage(msg)) return TRUE;
    if (h == stop) break;
  }
  return FALSE;
}

int CWinApp::DoMessageBox(const wchar_t* prompt, UINT type, UINT) {
  HWND owner = ::GetActiveWindow();
  if (!owner || GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId()) owner = AfxSafeHwnd(m_pMainWnd);
  if (owner && !::IsWindowEnabled(owner)) {
    // A disabled owner means a modal window of ours is up: put the box above that one.
    HWND popup = ::GetLastActivePopup(owner);
    if (popup) owner = popup;
  }
  return MessageBoxW(owner, prompt ? prompt : L"", m_strAppName.c_str(), type);
}

LRESULT CWinApp::ProcessWndProcException(CException* e, const MSG* msg) {
  if (msg && msg->message == WM_PAINT) {
    ::ValidateRect(msg->hwnd, nullptr);  // otherwise the paint comes back at once
    return 0;
  }
  if (e->IsKindOf(RUNTIME_CLASS(CMemoryException)))
    e->ReportError(MB_ICONEXCLAMATION, kTextOutOfMemory);
  else if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
    e->ReportError(MB_ICONSTOP, kTextInternalFailure);
  return msg && msg->message == WM_CREATE ? -1 : 0;
}

void CWinApp::DoWaitCursor(int code) {
  if (code > 0) {
    if (m_nWaitCursorCount++ == 0)
      m_hcurWaitRestore = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    else
      ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  } else if (code < 0) {
    if (m_nWaitCursorCount > 0 && --m_nWaitCursorCount == 0) ::SetCursor(m_hcurWaitRestore);
  } else if (m_nWaitCursorCount > 0) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  }
}

CDocument* CWinApp::OpenDocumentFile(const wchar_t* path) {
  if (m_templates.empty()) return nullptr;
  return m_templates.front()->OpenDocumentFile(path);
}

void CWinApp::WinHelp(DWORD_PTR, UINT) {
  if (m_strHelpFilePath.empty()) return;
  if (GetFileAttributesW(m_strHelpFilePath.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  ShellExecuteW(AfxSafeHwnd(m_pMainWnd), nullptr, m_strHelpFilePath.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) { m_templates.emplace_back(docTemplate); }

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  std::vector<std::wstring> params;
  const wchar_t* p = m_lpCmdLine ? m_lpCmdLine : L"";
  for (;;) {
    while (*p == L' ' || *p == L'\t') ++p;
    if (!*p) break;
    std::wstring token;
    bool quoted = false;
    while (*p && (quoted || (*p != L' ' && *p != L'\t'))) {
      if (*p == L'"') quoted = !quoted;
      token += *p++;
    }
    params.push_back(token);
  }
  for (size_t i = 0; i < params.size(); ++i) {
    std::wstring& param = params[i];
    bool flag = param[0] == L'/' || param[0] == L'-';
    if (flag) {
      std::wstring bare;
      for (size_t k = 1; k < param.size(); ++k)
        if (param[k] != L'"') bare += param[k];
      param = bare;
    }
    info.ParseParam(param.c_str(), flag, i + 1 == params.size());
  }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
  switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew: OnFileNew(); return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen: return OpenDocumentFile(info.m_strFileName.c_str()) != nullptr;
    default: return TRUE;
  }
}

void CWinApp::CloseAllDocuments(BOOL endSession) {
  for (auto& t : m_templates) t->CloseAllDocuments(endSession);
}

HICON CWinApp::LoadIcon(UINT id) const { return ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id)); }

void CWinApp::OnFileNew() {
  if (!m_templates.empty()) m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, L"All Files (*.*)|*.*||",
                     m_pMainWnd);
  if (dialog.DoModal() != IDOK) return;
  OpenDocumentFile(dialog.GetPathName().c_str());
}

void CWinApp::OnAppExit() {
  if (m_pMainWnd) m_pMainWnd->PostMessage(WM_CLOSE);
}

void CWinApp::OnHelp() { WinHelp(0, HELP_CONTENTS); }
