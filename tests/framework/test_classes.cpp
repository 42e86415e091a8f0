// The recording subclasses and the frame helpers of the framework tests.
#include "tests/framework/test_classes.h"

#include <algorithm>

#include "platform/classlib/doc_template.h"
#include "tests/framework/framework_test_app.h"
#include "tests/platform/support/message_pump.h"

namespace framework_test {

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

bool LogHas(const std::string& entry) { return LogCount(entry) > 0; }

int LogCount(const std::string& entry) { return static_cast<int>(std::count(Log().begin(), Log().end(), entry)); }

// ---- RecordingModel ------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(RecordingModel, CAppModel)

BEGIN_MESSAGE_MAP(RecordingModel, CAppModel)
  ON_COMMAND(kModelCommand, OnModelCommand)
END_MESSAGE_MAP()

void RecordingModel::LoadState(SettingsStream& s) {
  Log().push_back("model.load");
  CAppModel::LoadState(s);
}

void RecordingModel::SaveState(SettingsStream& s) {
  Log().push_back("model.save");
  CAppModel::SaveState(s);
}

// ---- RecordingWindow -----------------------------------------------------------------------

int RecordingWindow::destroyed = 0;

IMPLEMENT_DYNCREATE(RecordingWindow, CContainedWindow)

BEGIN_MESSAGE_MAP(RecordingWindow, CContainedWindow)
  ON_COMMAND(kWindowCommand, OnWindowCommand)
  ON_MESSAGE(WM_MEASUREITEM, OnOwnerDrawMessage)
  ON_MESSAGE(WM_COMPAREITEM, OnOwnerDrawMessage)
END_MESSAGE_MAP()

RecordingWindow::RecordingWindow() = default;
RecordingWindow::~RecordingWindow() { ++destroyed; }

BOOL RecordingWindow::HandleKey(BOOL isChar, UINT key, UINT, UINT) {
  Log().push_back(name + ".key " + (isChar ? "c " : "v ") + std::to_string(key));
  return handleKeys;
}

LRESULT RecordingWindow::OnOwnerDrawMessage(WPARAM wParam, LPARAM) {
  Log().push_back(name + ".ownerdraw " + std::to_string(wParam));
  return ownerDrawAnswer;
}

// ---- RecordingContainer --------------------------------------------------------------------

int RecordingContainer::windowsToCreate = 0;
unsigned RecordingContainer::slotsShownInMode0 = 1;
int RecordingContainer::destroyed = 0;

IMPLEMENT_DYNCREATE(RecordingContainer, CWindowContainer)

BEGIN_MESSAGE_MAP(RecordingContainer, CWindowContainer)
  ON_COMMAND(kViewCommand, OnViewCommand)
END_MESSAGE_MAP()

RecordingContainer::RecordingContainer() = default;
RecordingContainer::~RecordingContainer() { ++destroyed; }

void RecordingContainer::LoadState(SettingsStream& s) {
  Log().push_back("container.load");
  CWindowContainer::LoadState(s);
}

void RecordingContainer::SaveState(SettingsStream& s) {
  Log().push_back("container.save");
  CWindowContainer::SaveState(s);
}

void RecordingContainer::SuspendEmulation(BOOL suspend) {
  Log().push_back(suspend ? "container.suspend" : "container.resume");
}

CRect RecordingContainer::GetLayoutRect() {
  return layoutRect.IsRectNull() ? CWindowContainer::GetLayoutRect() : layoutRect;
}

void RecordingContainer::OnActiveWindowChanged(int index, BOOL force) {
  Log().push_back("container.active " + std::to_string(index) + (force ? " forced" : ""));
}

void RecordingContainer::SelectLayout(int mode) {
  Log().push_back("container.select " + std::to_string(mode));
  if (mode != 0) return;
  for (int i = 0; i < GetSlotCount(); ++i)
    if (slotsShownInMode0 & (1u << i)) SetSlotShown(i, TRUE);
}

void RecordingContainer::CreateContainedWindows(CFrameWnd*) {
  for (int i = 0; i < windowsToCreate; ++i) {
    auto* w = new RecordingWindow;
    w->name = "window" + std::to_string(i);
    CRect r(0, 0, 10, 10);
    if (!w->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, r, this, 100 + i)) continue;
    PlaceWindow(i, w);
  }
}

LRESULT RecordingContainer::OnUnhandledKey(BOOL isChar, UINT key, UINT, UINT) {
  Log().push_back(std::string("container.unhandled ") + (isChar ? "c " : "v ") + std::to_string(key));
  return unhandledAnswer;
}

void RecordingContainer::OnInitialUpdate() {
  Log().push_back("container.initialupdate");
  CWindowContainer::OnInitialUpdate();
}

// ---- RecordingFrame ------------------------------------------------------------------------

UINT RecordingFrame::instanceMessage = 0;

IMPLEMENT_DYNCREATE(RecordingFrame, CAppUI)

BEGIN_MESSAGE_MAP(RecordingFrame, CAppUI)
  ON_REGISTERED_MESSAGE(RecordingFrame::instanceMessage, OnInstanceMessage)
END_MESSAGE_MAP()

CContainedWindow* RecordingFrame::GetScreenWindow(CWindowContainer* view) {
  return hasScreen && view ? view->GetSlotWindow(0) : nullptr;
}

void RecordingFrame::PlaceKeyStrip(CContainedWindow*, int left, int top, int right, int bottom, int screenHeight) {
  Log().push_back("keystrip " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) +
                  " " + std::to_string(bottom) + " " + std::to_string(screenHeight));
}

int RecordingFrame::RunIdleTasks(int level, int whenEmpty) {
  idleLevels.push_back(level);
  if (onIdle) return onIdle(level);
  return idleTasks > 0 ? 1 : whenEmpty;
}

// ---- Frame helpers -------------------------------------------------------------------------

void SetClientSize(CWnd* wnd, int width, int height) {
  RECT r{0, 0, width, height};
  AdjustWindowRectEx(&r, wnd->GetStyle(), FALSE, wnd->GetExStyle());
  wnd->SetWindowPos(nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
}

RecordingFrame* CreateFrame(RecordingModel* model, int width, int height) {
  CCreateContext context;
  context.m_pNewViewClass = const_cast<CRuntimeClass*>(RUNTIME_CLASS(RecordingContainer));
  context.m_pCurrentDoc = model;
  model->m_bAutoDelete = FALSE;  // the tests delete their model themselves
  auto* frame = new RecordingFrame;
  if (!frame->LoadFrame(kApplicationMenuId, WS_OVERLAPPEDWINDOW, nullptr, &context)) return nullptr;
  App().m_pMainWnd = frame;
  SetClientSize(frame, width, height);
  frame->InitialUpdateFrame(model, TRUE);
  krovel::testbench::PumpPending();
  return frame;
}

void DestroyFrame(RecordingFrame* frame, RecordingModel* model) {
  App().m_pMainWnd = nullptr;
  if (frame && ::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
  krovel::testbench::PumpPending();
  delete model;
}

}  // namespace framework_test
