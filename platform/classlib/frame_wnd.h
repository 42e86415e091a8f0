// CFrameWnd: the main window. It creates its view from the template's creation context, keeps
// the active view, routes commands (active view -> its document -> frame -> application), gives
// menu items their state when a menu opens and toolbar buttons theirs at idle time, and closes
// its document when it is closed. It deletes itself when its window is destroyed.
#pragma once

#include <string>

#include "platform/classlib/wnd.h"

class CDocTemplate;
class CDocument;
class CView;

// The document, view class and template a frame is created for.
struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

// Frame style for LoadFrame: the window text shows the document's name after the title.
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
 public:
  CFrameWnd() = default;

  BOOL m_bAutoMenuEnable = TRUE;   // menu items without a handler are disabled
  HMENU m_hMenuDefault = nullptr;  // the menu whose items get command updates (also any menu that opens)
  std::wstring m_strTitle;         // first line of string resource `id`, else the application's name
  UINT m_nIDHelp = 0;              // the resource identifier of LoadFrame

  // Creates the frame window with the menu and icon of resource `id` (when they exist);
  // `context` reaches OnCreateClient through WM_CREATE.
  virtual BOOL LoadFrame(UINT id, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                         CCreateContext* context = nullptr);
  // Creates the view of the context (CreateView). False fails the frame's creation.
  virtual BOOL OnCreateClient(LPCREATESTRUCTW cs, CCreateContext* context);
  // A view of the context's view class with control identifier `id`, or null.
  CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
  // Moves the view (the child with identifier AFX_IDW_PANE_FIRST) over the whole client area.
  virtual void RecalcLayout(BOOL notify = TRUE);
  // Shows the frame: cmdShow -1 means the application's show state for the main window.
  virtual void ActivateFrame(int cmdShow = -1);
  // Makes the first view active, sends WM_INITIALUPDATE to every view below the frame, then
  // shows the frame when makeVisible is set and sets its title.
  virtual void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
  // Window text: the title, followed by " - " and the document's title when the frame has the
  // FWS_ADDTOTITLE style, addToTitle is set and the document has a title.
  virtual void OnUpdateFrameTitle(BOOL addToTitle);
  // Command-state updates of every toolbar control below the frame (called at idle time).
  virtual void OnIdleUpdateCmdUI();

  // The title the library's title updates write (m_strTitle).
  void SetTitle(const wchar_t* title) { m_strTitle = title ? title : L""; }
  const std::wstring& GetTitle() const { return m_strTitle; }

  CView* GetActiveView() const { return m_pViewActive; }
  // notify: the views hear OnActivateView and the new one gets the focus.
  void SetActiveView(CView* view, BOOL notify = TRUE);
  virtual CDocument* GetActiveDocument();

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) override;
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  void PostNcDestroy() override;

 protected:
  int OnCreate(LPCREATESTRUCTW cs);  // the library's frame creation (OnCreateClient)
  void OnClose();                    // closes the document (the application's, for the main window)
  void OnDestroy();
  void OnSize(UINT type, int cx, int cy);  // RecalcLayout
  void OnSetFocus(CWnd* old);              // the focus goes on to the active view
  // Sets WF_STAYACTIVE in m_nFlags while a window owned by the frame is the active one, clears it
  // otherwise; the system's caption drawing is left alone.
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnInitMenuPopup(HMENU popup, UINT index, BOOL sysMenu);
  BOOL OnHelpInfo(HELPINFO* info);  // the application's help
  void OnHelp();
  DECLARE_MESSAGE_MAP()

  CView* m_pViewActive = nullptr;
  BOOL m_bAddToTitle = FALSE;
};
