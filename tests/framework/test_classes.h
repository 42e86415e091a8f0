// Small subclasses of the framework classes for the tests: they record what the framework calls
// into a shared log and fill the application's hooks with configurable answers.
#pragma once

#include <windows.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/framework.h"

namespace framework_test {

// Everything the recording classes saw, in order ("container.load", "window1.key c 97", ...).
std::vector<std::string>& Log();
bool LogHas(const std::string& entry);
int LogCount(const std::string& entry);

inline constexpr UINT kWindowCommand = 9001;  // handled by every RecordingWindow
inline constexpr UINT kModelCommand = 9002;   // handled by RecordingModel
inline constexpr UINT kViewCommand = 9003;    // handled by RecordingContainer

class RecordingModel : public CAppModel {
  DECLARE_DYNCREATE(RecordingModel)
 public:
  int layoutMode = 0;
  int deleteContentsCalls = 0;
  int GetLayoutMode() const override { return layoutMode; }
  void DeleteContents() override { ++deleteContentsCalls; }
  void LoadState(SettingsStream& s) override;
  void SaveState(SettingsStream& s) override;
  void OnModelCommand() { Log().push_back("model.command"); }
  DECLARE_MESSAGE_MAP()
};

class RecordingWindow : public CContainedWindow {
  DECLARE_DYNCREATE(RecordingWindow)
 public:
  RecordingWindow();
  ~RecordingWindow() override;
  std::string name;
  BOOL handleKeys = TRUE;  // HandleKey's answer
  LRESULT ownerDrawAnswer = 0;
  static int destroyed;
  BOOL HandleKey(BOOL isChar, UINT key, UINT repeat, UINT flags) override;
  void OnWindowCommand() { Log().push_back(name + ".command"); }
  LRESULT OnOwnerDrawMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

class RecordingContainer : public CWindowContainer {
  DECLARE_DYNCREATE(RecordingContainer)
 public:
  RecordingContainer();
  ~RecordingContainer() override;
  // Set before creation: how many windows CreateContainedWindows makes (placed in slots 0..n-1)
  // and which slots SelectLayout shows for mode 0 (bit i: slot i); other modes show nothing.
  static int windowsToCreate;
  static unsigned slotsShownInMode0;
  static int destroyed;
  // When not empty, GetLayoutRect gives this rectangle instead of the client area.
  CRect layoutRect;
  BOOL unhandledAnswer = 0;

  void LoadState(SettingsStream& s) override;
  void SaveState(SettingsStream& s) override;
  void SuspendEmulation(BOOL suspend) override;
  CRect GetLayoutRect() override;
  using CWindowContainer::GetLayoutRect;
  void OnActiveWindowChanged(int index, BOOL force) override;
  void SelectLayout(int mode) override;
  void CreateContainedWindows(CFrameWnd* frame) override;
  LRESULT OnUnhandledKey(BOOL isChar, UINT key, UINT repeat, UINT flags) override;
  void OnInitialUpdate() override;
  RecordingWindow* Window(int i) const { return static_cast<RecordingWindow*>(GetListedWindow(i)); }
  void OnViewCommand() { Log().push_back("view.command"); }
  DECLARE_MESSAGE_MAP()
};

class RecordingFrame : public CAppUI {
  DECLARE_DYNCREATE(RecordingFrame)
 public:
  static UINT instanceMessage;
  BOOL hasScreen = FALSE;
  int rememberCalls = 0;
  std::vector<int> checkpoints;
  int instanceHandlerCalls = 0;
  // The idle-task table the dialogs see: its size, and what a visit does (the level it ran at).
  int idleTasks = 0;
  std::function<int(int level)> onIdle;
  std::vector<int> idleLevels;

  CContainedWindow* GetScreenWindow(CWindowContainer* view) override;
  void PlaceKeyStrip(CContainedWindow* screen, int left, int top, int right, int bottom,
                     int screenHeight) override;
  void RememberCurrentFile() override { ++rememberCalls; }
  void ReportCheckpoint(int code) override { checkpoints.push_back(code); }
  UINT GetInstanceMessage() const override { return instanceMessage; }
  int GetIdleTaskCount() const override { return idleTasks; }
  int RunIdleTasks(int level, int whenEmpty) override;
  LRESULT OnInstanceMessage(WPARAM, LPARAM) {
    ++instanceHandlerCalls;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

// A main frame with a RecordingContainer view on `model`, client area `width` x `height`, shown
// and initially updated, registered as the application's main window.
RecordingFrame* CreateFrame(RecordingModel* model, int width = 240, int height = 294);
// Destroys the frame (if still there) and the model; clears the main window.
void DestroyFrame(RecordingFrame* frame, RecordingModel* model);
// Sets the frame's client area size.
void SetClientSize(CWnd* wnd, int width, int height);

}  // namespace framework_test

// Readable rectangles in test failures.
inline void PrintTo(const RECT& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const CRect& r, std::ostream* os) { PrintTo(static_cast<const RECT&>(r), os); }
