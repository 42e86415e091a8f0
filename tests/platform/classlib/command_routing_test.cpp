// Documents, frames and views made through the single-document template: command routing order
// (view, document, frame, application), command updates reaching menu items and toolbar buttons,
// the initial update and the close sequence.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "test_app.h"
#include "test_resource.h"

namespace {

std::vector<std::string> g_log;
int g_initialUpdates = 0;
int g_documentsAlive = 0;

class CRouteDoc : public CDocument {
  DECLARE_DYNCREATE(CRouteDoc)
 public:
  CRouteDoc() { ++g_documentsAlive; }
  ~CRouteDoc() override { --g_documentsAlive; }

 protected:
  void OnDocAlso() { g_log.push_back("doc 501"); }
  void OnViewOnly() { g_log.push_back("doc 500"); }
  void OnUpdateDocAlso(CCmdUI* ui) { ui->SetCheck(1); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CRouteDoc, CDocument)
BEGIN_MESSAGE_MAP(CRouteDoc, CDocument)
  ON_COMMAND(IDM_VIEW_ONLY, OnViewOnly)
  ON_COMMAND(IDM_DOC_ALSO, OnDocAlso)
  ON_UPDATE_COMMAND_UI(IDM_DOC_ALSO, OnUpdateDocAlso)
END_MESSAGE_MAP()

class CRouteView : public CView {
  DECLARE_DYNCREATE(CRouteView)
 public:
  void OnInitialUpdate() override {
    ++g_initialUpdates;
    CView::OnInitialUpdate();
  }

 protected:
  void OnViewOnly() { g_log.push_back("view 500"); }
  void OnUpdateViewOnly(CCmdUI* ui) { ui->Enable(FALSE); }
  void OnUpdateUpdateOnly(CCmdUI* ui) { ui->Enable(TRUE); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CRouteView, CView)
BEGIN_MESSAGE_MAP(CRouteView, CView)
  ON_COMMAND(IDM_VIEW_ONLY, OnViewOnly)
  ON_UPDATE_COMMAND_UI(IDM_VIEW_ONLY, OnUpdateViewOnly)
  ON_UPDATE_COMMAND_UI(IDM_UPDATE_ONLY, OnUpdateUpdateOnly)
END_MESSAGE_MAP()

class CRouteFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CRouteFrame)
 protected:
  void OnFrame(UINT id) { g_log.push_back("frame " + std::to_string(id)); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CRouteFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CRouteFrame, CFrameWnd)
  ON_COMMAND_RANGE(IDM_VIEW_ONLY, IDM_FRAME_ALSO, OnFrame)
END_MESSAGE_MAP()

class RouteApp : public TestApp {
 protected:
  void OnAny(UINT id) { g_log.push_back("app " + std::to_string(id)); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RouteApp, TestApp)
  ON_COMMAND_RANGE(IDM_VIEW_ONLY, IDM_APP_ONLY, OnAny)
END_MESSAGE_MAP()

class classlib_document : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    g_initialUpdates = 0;
    app.m_nCmdShow = SW_SHOWNOACTIVATE;
    app.AddDocTemplate(new CSingleDocTemplate(IDR_TEST_FRAME, RUNTIME_CLASS(CRouteDoc), RUNTIME_CLASS(CRouteFrame),
                                              RUNTIME_CLASS(CRouteView)));
    CCommandLineInfo info;
    ASSERT_TRUE(app.ProcessShellCommand(info));
    frame = dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override {
    if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
    DrainQueue();
  }
  RouteApp app;
  CFrameWnd* frame = nullptr;
};

TEST_F(classlib_document, new_document_makes_frame_and_view) {
  CView* view = frame->GetActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(CRouteView)));
  EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
  EXPECT_EQ(view->GetParent(), frame);
  CDocument* doc = frame->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->IsKindOf(RUNTIME_CLASS(CRouteDoc)));
  ASSERT_EQ(doc->GetViews().size(), 1u);
  EXPECT_EQ(doc->GetViews()[0], view);
  EXPECT_EQ(g_initialUpdates, 1);
  EXPECT_TRUE(frame->IsWindowVisible());
  EXPECT_EQ(frame->GetWindowText(), L"Classlib Frame");  // first line of the template's string
  // The view fills the client area.
  CRect client, pane;
  frame->GetClientRect(&client);
  view->GetWindowRect(&pane);
  EXPECT_EQ(pane.Width(), client.Width());
  EXPECT_EQ(pane.Height(), client.Height());
  EXPECT_EQ(g_documentsAlive, 1);
}

TEST_F(classlib_document, commands_route_view_document_frame_application) {
  for (UINT id : {IDM_VIEW_ONLY, IDM_DOC_ALSO, IDM_FRAME_ALSO, IDM_APP_ONLY, IDM_NOBODY})
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
  const std::vector<std::string> expected = {"view 500", "doc 501", "frame 502", "app 503"};
  EXPECT_EQ(g_log, expected);
}

TEST_F(classlib_document, menu_items_get_their_state_when_the_menu_opens) {
  HMENU menu = GetSubMenu(frame->m_hMenuDefault, 0);
  ASSERT_NE(menu, nullptr);
  // Start from the opposite of every expected state.
  for (UINT id : {IDM_VIEW_ONLY, IDM_DOC_ALSO, IDM_FRAME_ALSO, IDM_APP_ONLY, IDM_NOBODY, IDM_UPDATE_ONLY}) {
    EnableMenuItem(menu, id, MF_BYCOMMAND | (id == IDM_VIEW_ONLY || id == IDM_NOBODY ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(menu, id, MF_BYCOMMAND | MF_UNCHECKED);
  }
  frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
  auto state = [&](UINT id) { return GetMenuState(menu, id, MF_BYCOMMAND); };
  EXPECT_TRUE(state(IDM_VIEW_ONLY) & MF_GRAYED) << "the view's update handler disables it";
  EXPECT_FALSE(state(IDM_DOC_ALSO) & MF_GRAYED) << "handled: enabled";
  EXPECT_TRUE(state(IDM_DOC_ALSO) & MF_CHECKED) << "the document's update handler checks it";
  EXPECT_FALSE(state(IDM_FRAME_ALSO) & MF_GRAYED);
  EXPECT_FALSE(state(IDM_APP_ONLY) & MF_GRAYED);
  EXPECT_TRUE(state(IDM_NOBODY) & MF_GRAYED) << "no handler anywhere: disabled";
  EXPECT_FALSE(state(IDM_UPDATE_ONLY) & MF_GRAYED) << "enabled by its update handler";
  EXPECT_FALSE(state(IDM_FRAME_ALSO) & MF_CHECKED);
  EXPECT_TRUE(g_log.empty()) << "updates run no commands";
}

TEST_F(classlib_document, toolbar_buttons_get_their_state_at_idle_time) {
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
  HWND bar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | CCS_TOP, 0, 0, 0, 0,
                             frame->m_hWnd, reinterpret_cast<HMENU>(1), GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(bar, nullptr);
  SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  TBBUTTON buttons[4] = {};
  const UINT ids[4] = {IDM_VIEW_ONLY, IDM_DOC_ALSO, IDM_FRAME_ALSO, IDM_NOBODY};
  for (int i = 0; i < 4; ++i) {
    buttons[i].iBitmap = I_IMAGENONE;
    buttons[i].idCommand = static_cast<int>(ids[i]);
    buttons[i].fsState = ids[i] == IDM_VIEW_ONLY ? TBSTATE_ENABLED : 0;
    buttons[i].fsStyle = BTNS_BUTTON;
  }
  SendMessageW(bar, TB_ADDBUTTONS, 4, reinterpret_cast<LPARAM>(buttons));
  app.OnIdle(0);
  auto enabled = [&](UINT id) { return SendMessageW(bar, TB_ISBUTTONENABLED, id, 0) != 0; };
  auto checked = [&](UINT id) { return SendMessageW(bar, TB_ISBUTTONCHECKED, id, 0) != 0; };
  EXPECT_FALSE(enabled(IDM_VIEW_ONLY));
  EXPECT_TRUE(enabled(IDM_DOC_ALSO));
  EXPECT_TRUE(checked(IDM_DOC_ALSO));
  EXPECT_TRUE(enabled(IDM_FRAME_ALSO));
  EXPECT_FALSE(enabled(IDM_NOBODY)) << "no handler: left as it was";
  DestroyWindow(bar);
}

TEST_F(classlib_document, caption_stays_active_while_an_owned_popup_is_active) {
  ::SetForegroundWindow(frame->m_hWnd);
  ::SetActiveWindow(frame->m_hWnd);
  EXPECT_FALSE(frame->m_nFlags & WF_STAYACTIVE);
  CWnd popup;
  ASSERT_TRUE(popup.CreateEx(0, nullptr, L"owned", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, frame->m_hWnd, nullptr));
  ::SetActiveWindow(popup.m_hWnd);
  EXPECT_TRUE(frame->m_nFlags & WF_STAYACTIVE);
  ::SetActiveWindow(frame->m_hWnd);
  EXPECT_FALSE(frame->m_nFlags & WF_STAYACTIVE);
  popup.DestroyWindow();
}

TEST_F(classlib_document, closing_the_frame_deletes_document_and_ends_the_loop) {
  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_EQ(g_documentsAlive, 0);
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the main window's end quits";
  EXPECT_EQ(app.GetDocTemplates().front()->GetDocuments().size(), 0u);
}

TEST_F(classlib_document, a_document_without_auto_delete_survives_its_view) {
  CDocument* doc = frame->GetActiveDocument();
  doc->m_bAutoDelete = FALSE;
  frame->GetActiveView()->DestroyWindow();
  EXPECT_EQ(frame->GetActiveView(), nullptr);
  EXPECT_EQ(g_documentsAlive, 1);
  EXPECT_TRUE(doc->GetViews().empty());
  doc->m_bAutoDelete = TRUE;
  frame->DestroyWindow();
  EXPECT_EQ(g_documentsAlive, 1) << "no view left to take it along";
  DrainQueue();
}

}  // namespace

namespace {

TEST_F(classlib_document, opening_a_file_reuses_the_single_document_and_frame) {
  CDocument* doc = frame->GetActiveDocument();
  CDocument* opened = app.OpenDocumentFile(L"C:\\Games\\jet set.sna");
  EXPECT_EQ(opened, doc) << "one document for every file";
  EXPECT_EQ(app.m_pMainWnd, frame);
  EXPECT_EQ(doc->GetPathName(), L"C:\\Games\\jet set.sna");
  EXPECT_EQ(doc->GetTitle(), L"jet set.sna");
  EXPECT_EQ(frame->GetWindowText(), L"Classlib Frame - jet set.sna");
  EXPECT_EQ(g_documentsAlive, 1);
  EXPECT_EQ(g_initialUpdates, 2) << "the view is updated for the new file";
}

class CFailingView : public CView {
  DECLARE_DYNCREATE(CFailingView)
 protected:
  int OnCreate(LPCREATESTRUCTW) { AfxThrowMemoryException(); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CFailingView, CView)
BEGIN_MESSAGE_MAP(CFailingView, CView)
  ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(classlib_document_failure, a_view_that_cannot_be_made_fails_the_new_document) {
  g_documentsAlive = 0;
  TestApp app;
  app.AddDocTemplate(new CSingleDocTemplate(IDR_TEST_FRAME, RUNTIME_CLASS(CRouteDoc), RUNTIME_CLASS(CRouteFrame),
                                            RUNTIME_CLASS(CFailingView)));
  CCommandLineInfo info;
  EXPECT_FALSE(app.ProcessShellCommand(info));
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  EXPECT_EQ(g_documentsAlive, 0) << "the document goes with its failed frame";
  EXPECT_TRUE(app.GetDocTemplates().front()->GetDocuments().empty());
  ASSERT_EQ(app.boxes.size(), 1u);
  EXPECT_EQ(app.boxes[0].first, L"Out of memory.");
  DrainQueue();
}

}  // namespace
