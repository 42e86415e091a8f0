// The application object. The program defines one global object of a class derived from
// CWinApp; the entry point (AfxWinMain, from the krovel_classlib_main object library) calls its
// InitInstance and then Run, or ExitInstance when InitInstance fails. Run, OnIdle, PumpMessage
// and IsIdleMessage are the pieces a program's own run loop is made of.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/cmd_target.h"
#include "platform/classlib/command_line_info.h"

class CDocTemplate;
class CDocument;
class CException;
class CWnd;

class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)
 public:
  // `appName`: the application's name (message-box caption, profile name); null: the program
  // file's name without extension.
  explicit CWinApp(const wchar_t* appName = nullptr);
  ~CWinApp() override;

  // Attributes.
  HINSTANCE m_hInstance = nullptr;
  const wchar_t* m_lpCmdLine = L"";  // the raw command line after the program name
  int m_nCmdShow = SW_SHOWNORMAL;
  CWnd* m_pMainWnd = nullptr;
  std::wstring m_strAppName;
  std::wstring m_strRegistryKey;  // set by SetRegistryKey
  std::wstring m_strProfileName;  // the application's key below the registry key
  std::wstring m_strHelpFilePath;
  MSG m_msgCur{};  // the message the last PumpMessage took
  int m_nWaitCursorCount = 0;

  // Overridables.
  virtual BOOL InitInstance() { return TRUE; }
  // The library's run loop: idle processing while the queue is empty, then pump until a
  // message that ends idle time; returns ExitInstance() on the quit message.
  virtual int Run();
  // Idle work with the idle count (0, 1, ... since the last message that ended idle time):
  // count 0 updates the main frame's toolbar buttons, count 1 deletes the temporary window
  // wrappers. True while more idle work is wanted (after count 0).
  virtual BOOL OnIdle(LONG count);
  // Takes one message (waiting for it) and dispatches it after PreTranslateMessage; false for
  // the quit message.
  virtual BOOL PumpMessage();
  // False for messages that do not end idle time: the null message, WM_PAINT, the caret-blink
  // timer and a mouse move to the position of the last one.
  virtual BOOL IsIdleMessage(MSG* msg);
  // The library's exit step: closes the documents still open; returns the quit code.
  virtual int ExitInstance();
  // Offers the message to the windows from its target up to the main window.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Every message box of AfxMessageBox goes through here: owner the active window (or the main
  // window), caption the application's name.
  virtual int DoMessageBox(const wchar_t* prompt, UINT type, UINT helpId);
  // An exception escaped a window procedure while `msg` was handled. Default: a paint message
  // validates the window; other messages show the description (nothing for CUserException,
  // the warning icon for CMemoryException, the stop icon otherwise); WM_CREATE then fails (-1).
  virtual LRESULT ProcessWndProcException(CException* e, const MSG* msg);
  // +1 begins, -1 ends, 0 restores the wait cursor.
  virtual void DoWaitCursor(int code);
  virtual CDocument* OpenDocumentFile(const wchar_t* path);
  // Opens the help file (m_strHelpFilePath) with the shell, when it exists.
  virtual void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT);

  // Operations.
  void AddDocTemplate(CDocTemplate* docTemplate);  // the application owns it
  const std::vector<std::unique_ptr<CDocTemplate>>& GetDocTemplates() const { return m_templates; }
  // Splits m_lpCmdLine at blanks outside double quotes. A parameter that begins with '/' or '-'
  // is a switch and is handed over without that character and without quote characters; any
  // other parameter is handed over as written, quotes included.
  void ParseCommandLine(CCommandLineInfo& info);
  // FileNew: a new document with its frame and view; FileOpen: that file; FileNothing: nothing.
  // False when that failed or left no main window.
  BOOL ProcessShellCommand(CCommandLineInfo& info);
  void CloseAllDocuments(BOOL endSession);
  // Dialog controls are drawn three-dimensional on the desktop anyway: nothing to switch on.
  BOOL Enable3dControls() { return TRUE; }
  void BeginWaitCursor() { DoWaitCursor(1); }
  void EndWaitCursor() { DoWaitCursor(-1); }
  void RestoreWaitCursor() { DoWaitCursor(0); }
  HICON LoadIcon(UINT id) const;
  HCURSOR LoadStandardCursor(const wchar_t* id) const { return ::LoadCursorW(nullptr, id); }

  // Profile: values under HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>.
  // Without SetRegistryKey every read gives its default and every write fails.
  void SetRegistryKey(const wchar_t* key);
  void SetRegistryKey(UINT stringId);
  HKEY GetAppRegistryKey();                    // created when absent; the caller closes it; null on failure
  HKEY GetSectionKey(const wchar_t* section);  // likewise
  UINT GetProfileInt(const wchar_t* section, const wchar_t* entry, int defaultValue);
  BOOL WriteProfileInt(const wchar_t* section, const wchar_t* entry, int value);
  std::wstring GetProfileString(const wchar_t* section, const wchar_t* entry,
                                const wchar_t* defaultValue = nullptr);
  // value null deletes the entry; entry null deletes the whole section.
  BOOL WriteProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* value);
  BOOL GetProfileBinary(const wchar_t* section, const wchar_t* entry, std::vector<BYTE>& data);
  BOOL WriteProfileBinary(const wchar_t* section, const wchar_t* entry, const void* data, UINT bytes);

  // Command handlers the programs' tables can name.
  void OnFileNew();
  void OnFileOpen();  // open-file dialog, then OpenDocumentFile
  void OnAppExit();   // closes the main window
  void OnHelp();

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<std::unique_ptr<CDocTemplate>> m_templates;
  HCURSOR m_hcurWaitRestore = nullptr;
  POINT m_lastMousePos{-1, -1};
  UINT m_lastMouseMsg = 0;
};

// The application object (null before it is constructed and after it is destroyed).
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
const wchar_t* AfxGetAppName();

// The library's message box: through the application's DoMessageBox.
int AfxMessageBox(const wchar_t* text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(const std::wstring& text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT stringId, UINT type = MB_OK, UINT helpId = 0);
// 8-bit texts of the desktop code page.
int AfxMessageBox(const std::string& text, UINT type = MB_OK, UINT helpId = 0);

// The entry point's work: initialises the application object and runs it.
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR cmdLine, int cmdShow);
// Sets the application object's instance, command line and show state (AfxWinMain does it;
// tests that drive an application object directly call it).
void AfxWinInit(HINSTANCE instance, const wchar_t* cmdLine, int cmdShow);

// The wait cursor for the lifetime of the object.
class CWaitCursor {
 public:
  CWaitCursor() {
    if (CWinApp* a = AfxGetApp()) a->BeginWaitCursor();
  }
  ~CWaitCursor() {
    if (CWinApp* a = AfxGetApp()) a->EndWaitCursor();
  }
  void Restore() {
    if (CWinApp* a = AfxGetApp()) a->RestoreWaitCursor();
  }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
};
