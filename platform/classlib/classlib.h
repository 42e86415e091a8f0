// krovel's own application class library: the one header the programs include.
//
// Usage in short (details in each header):
// - Application: derive from CWinApp, define ONE global object (`CMyApp theApp;`), override
//   InitInstance; link krovel_classlib and krovel_classlib_main (which brings wWinMain ->
//   AfxWinMain: InitInstance, then Run, or ExitInstance when InitInstance fails). Run is virtual;
//   a program's own loop is made of OnIdle(count), PumpMessage() (false on WM_QUIT; the message is
//   in m_msgCur), IsIdleMessage(&m_msgCur) and ExitInstance(). AfxGetApp(), AfxGetMainWnd().
//   m_lpCmdLine is the raw command line after the program name. ParseCommandLine hands each
//   parameter to CCommandLineInfo::ParseParam(param, isSwitch, isLast): switches without their
//   '/' or '-' and without quote characters, other parameters as written (quotes kept).
//   ProcessShellCommand: FileNew -> template->OpenDocumentFile(nullptr) (document, frame, view;
//   the frame becomes m_pMainWnd and is shown with m_nCmdShow after WM_INITIALUPDATE).
//   SetRegistryKey(L"Maker") -> profile under HKCU\Software\Maker\<app name>\<section>:
//   GetProfileInt/WriteProfileInt (REG_DWORD), GetProfileString/WriteProfileString (REG_SZ; value
//   null deletes the entry, entry null the section), Get/WriteProfileBinary; GetAppRegistryKey()
//   and GetSectionKey() give an HKEY the caller closes. DoMessageBox (every AfxMessageBox goes
//   there), ProcessWndProcException(CException*, const MSG*) (any exception escaping a handler
//   ends up there; std::bad_alloc arrives as a CMemoryException), BeginWaitCursor/EndWaitCursor,
//   CWaitCursor, m_strAppName, m_strHelpFilePath, WinHelp, Enable3dControls (nothing to do on the
//   desktop). An exception that escapes InitInstance or Run also goes to ProcessWndProcException
//   (with an all-zero MSG) and AfxWinMain returns -1. Command ids: ID_FILE_OPEN 57600,
//   ID_APP_ABOUT 57664, ID_APP_EXIT 57665 (CWinApp handles it: closes the main window), ID_HELP
//   57670; the view's id AFX_IDW_PANE_FIRST 59648.
// - Run-time classes: DECLARE_DYNAMIC(C) / IMPLEMENT_DYNAMIC(C, Base); DECLARE_DYNCREATE /
//   IMPLEMENT_DYNCREATE for classes made by class (documents, frames, views). RUNTIME_CLASS(C),
//   obj->IsKindOf(RUNTIME_CLASS(C)), RUNTIME_CLASS(C)->CreateObject(). RTTI works too.
// - Message tables: DECLARE_MESSAGE_MAP() in the class; in the .cpp
//     BEGIN_MESSAGE_MAP(CMyView, CView)
//       ON_WM_CREATE() ON_WM_PAINT() ON_WM_KEYDOWN() ON_MESSAGE(MM_WOM_DONE, OnWomDone)
//       ON_COMMAND(32020, OnPause) ON_UPDATE_COMMAND_UI(32020, OnUpdatePause)
//       ON_BN_CLICKED(1005, OnRadio48) ON_NOTIFY(RBN_HEIGHTCHANGE, 14523, OnHeight)
//       ON_REGISTERED_MESSAGE(s_instanceMessage, OnInstance)   // a UINT variable
//     END_MESSAGE_MAP()
//   Handler signatures are listed in message_map.h (e.g. int OnCreate(LPCREATESTRUCTW),
//   void OnSize(UINT, int, int), BOOL OnEraseBkgnd(CDC*), void OnKeyDown(UINT, UINT, UINT),
//   void OnLButtonDown(UINT, CPoint), void OnTimer(UINT_PTR), void OnActivate(UINT, CWnd*, BOOL),
//   LRESULT OnMsg(WPARAM, LPARAM), void OnUpdate(CCmdUI*), void OnNotify(NMHDR*, LRESULT*)).
//   "Default processing" inside a handler: call the base handler (CWnd::OnSize(...)) or
//   Default(). WindowProc(msg, wParam, lParam) is virtual for whole-procedure overrides.
// - Command routing (OnCmdMsg(id, code, extra, handlerInfo), virtual): frame -> active view ->
//   the view's document -> frame itself -> application. Menus get their item states when they open
//   (WM_INITMENUPOPUP reaching the frame: the menu band must open its menus with the frame as
//   owner); items with no handler at all are disabled (m_bAutoMenuEnable). Toolbar buttons of
//   every toolbar control below the main frame get their states at idle time (OnIdle(0)); buttons
//   with no handler are left alone. CCmdUI::Enable, SetCheck, SetText.
// - Documents and views: CSingleDocTemplate(id, RUNTIME_CLASS(Doc), RUNTIME_CLASS(Frame),
//   RUNTIME_CLASS(View)) given to AddDocTemplate. Resource `id`: menu (becomes the frame's menu bar
//   and m_hMenuDefault unless PreCreateWindow sets cs.hMenu = nullptr), icon, string (first line =
//   frame title; else the app name; the library's title updates write m_strTitle, so change it
//   with SetTitle rather than SetWindowText alone). CFrameWnd: LoadFrame, OnCreate (call CFrameWnd::OnCreate as
//   "the library's frame creation": it creates the view), OnCreateClient, RecalcLayout,
//   GetActiveView/SetActiveView(view, notify), GetActiveDocument, InitialUpdateFrame,
//   OnUpdateFrameTitle (virtual), m_nFlags & WF_STAYACTIVE (set while a window the frame owns
//   is the active one: a caption painter may keep the caption active then). CView: GetDocument, OnInitialUpdate,
//   OnUpdate, OnDraw, PreCreateWindow, Create (virtual on CWnd: (class, name, style, rect, parent, id, context)).
//   Views and frames delete themselves when their window is destroyed (PostNcDestroy).
//   CDocument: m_bAutoDelete (deleted with its last view), GetViews() (a std::vector<CView*>),
//   AddView/RemoveView, DeleteContents, OnNewDocument, OnOpenDocument, SaveModified,
//   OnCloseDocument, SetTitle/SetPathName. No archives: Serialize(CArchive&) exists only as a hook.
// - The message being handled: AfxCurrentMessage() (a MSG& that own window hooks may set around
//   the messages they pass on; Default() passes that one on).
// - Windows: CWnd (m_hWnd, FromHandle, Attach/Detach, SubclassWindow, CreateEx, Create, wrappers
//   for the usual calls; GetDlgItem returns a temporary wrapper when the control has no object of
//   its own, valid until the next idle time). AfxRegisterWndClass(style, cursor, brush, icon).
//   Messages: WM_INITIALUPDATE 0x0364, WM_KICKIDLE 0x036A.
// - Dialogs: CDialog(IDD, parent); DoModal runs the library's modal loop: while the queue is
//   empty it sends WM_KICKIDLE (wParam 0, lParam the idle count 0, 1, 2, ...) to the dialog until
//   the dialog answers 0; any message that ends idle time starts the count again. OnInitDialog,
//   OnOK (UpdateData(TRUE) + EndDialog(IDOK)), OnCancel, EndDialog, DoDataExchange(CDataExchange*)
//   with DDX_Check, DDX_Radio, DDX_Text (std::wstring, int), DDV_MaxChars, DDV_MinMaxInt.
// - Property sheets: CPropertySheet(captionId or text, parent, selectPage), AddPage, m_psh.dwFlags
//   (|= PSH_NOAPPLYNOW), SetWizardMode, SetWizardButtons, SetFinishText, PressButton (posted, as
//   the system's macro does), DoModal
//   (IDOK, ID_WIZFINISH or IDCANCEL; the same modal loop and WM_KICKIDLE to the sheet window),
//   OnInitDialog (virtual, after the sheet window exists). CPropertyPage(IDD): OnSetActive,
//   OnKillActive (UpdateData(TRUE)), OnOK (OK pressed; only pages that were shown), OnCancel,
//   OnQueryCancel, OnWizardBack/Next (-1 stays), OnWizardFinish (false stays), GetSheet().
// - Files: CFileDialog(open, defExt, fileName, flags, "A|*.a|B|*.b||", parent): DoModal,
//   m_ofn, GetPathName/GetFileName. CFile(path, flags) / Open(path, flags, &error), Read, Write,
//   Seek, GetLength, Close; failures throw CFileException (m_cause, m_lOsError, m_strFileName).
// - Exceptions are thrown by value and caught by reference: CException (GetErrorMessage,
//   ReportError), CMemoryException ("Out of memory."), CUserException (reports nothing),
//   CFileException; AfxThrowMemoryException(), AfxThrowUserException(). Library texts:
//   kTextOutOfMemory, kTextInternalFailure ("Internal application error.").
// - GDI: CDC (SelectObject returns the previous HGDIOBJ to select back), CPaintDC, CClientDC,
//   CWindowDC, CPen, CBrush, CFont (CreatePointFont, CreatePointFontIndirect: tenths of a point),
//   CBitmap, CPalette; controls: CButton (DrawItem for owner-drawn), CBitmapButton (LoadBitmaps,
//   SizeToContent), CEdit, CImageList. CRect, CPoint, CSize.
// - Strings: std::wstring throughout. AfxLoadString(id), AfxFormat(L"%s [%d]", ...) (%s and %ls
//   both take wide strings). The installer's 8-bit texts: AfxWideFromAnsi / AfxAnsiFromWide (desktop code
//   page), AfxLoadStringA(id), AfxMessageBox(const std::string&, type).
#pragma once

#include "platform/classlib/cmd_target.h"
#include "platform/classlib/command_line_info.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/data_exchange.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/doc_template.h"
#include "platform/classlib/document.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/file.h"
#include "platform/classlib/file_dialog.h"
#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/gdi.h"
#include "platform/classlib/geometry.h"
#include "platform/classlib/library_text.h"
#include "platform/classlib/message_map.h"
#include "platform/classlib/property_sheet.h"
#include "platform/classlib/runtime_class.h"
#include "platform/classlib/view.h"
#include "platform/classlib/win_app.h"
#include "platform/classlib/wnd.h"
