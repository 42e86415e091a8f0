// CDialogBase: full-width placement on the first move, the modal mark on the main frame, the
// input panel raised and lowered, and the timer that runs the idle tasks.
#include <gtest/gtest.h>

#include "platform/handheld/handheld.h"
#include "tests/framework/framework_test_app.h"
#include "tests/framework/test_classes.h"

using namespace framework_test;

namespace {

constexpr UINT kPlainDialog = 201;
constexpr UINT_PTR kEndTimer = 7;  // the test's own timer that ends a dialog

// A dialog of a fixed height that moves once after initialisation, as the numeric dialog does,
// and that the test's timer can end.
class PlainDialog : public CDialogBase {
 public:
  PlainDialog(CWnd* parent, int height, UINT endAfterMs = 0)
      : CDialogBase(kPlainDialog, parent), height_(height), endAfterMs_(endAfterMs) {}
  BOOL OnInitDialog() override {
    CDialogBase::OnInitDialog();
    SetWindowPos(nullptr, 0, 0, 100, height_, SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow();
    if (endAfterMs_) SetTimer(kEndTimer, endAfterMs_);
    return TRUE;
  }
  void OnTestTimer(UINT_PTR id) {
    if (id != kEndTimer) {
      CDialogBase::OnTimer(id);
      return;
    }
    KillTimer(kEndTimer);
    timerActiveAtEnd = IsTimerActive();
    if (CAppUI* frame = GetMainFrame()) modalAtEnd = frame->m_bModalActive;
    panelOnAtEnd = Handheld_IsInputPanelOn();
    EndDialog(IDCANCEL);
  }
  CRect Placement() const {
    CRect r;
    GetWindowRect(&r);
    return r;
  }
  BOOL timerActiveAtEnd = TRUE;
  BOOL modalAtEnd = FALSE;
  BOOL panelOnAtEnd = FALSE;

 private:
  int height_;
  UINT endAfterMs_;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PlainDialog, CDialogBase)
  KCL_MSG_(WM_TIMER, p_->OnTestTimer(static_cast<UINT_PTR>(w_)); return 0;)
END_MESSAGE_MAP()

class framework_dialog_base : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSettings();
    Log().clear();
    RecordingContainer::windowsToCreate = 1;
    RecordingContainer::slotsShownInMode0 = 1;
    model = new RecordingModel;
    frame = CreateFrame(model);
    ASSERT_NE(frame, nullptr);
    // The frame is 320 pixels high: 240 are left for a dialog above the panel.
    frame->SetWindowPos(nullptr, 0, 0, 240, 320, SWP_NOMOVE | SWP_NOZORDER);
  }
  void TearDown() override {
    Handheld_SetInputPanelPresent(FALSE, FALSE);
    DestroyFrame(frame, model);
    ClearSettings();
  }
  RecordingModel* model = nullptr;
  RecordingFrame* frame = nullptr;
};

}  // namespace

TEST_F(framework_dialog_base, first_move_places_the_dialog_at_full_width) {
  struct Case {
    int height, y;
  } cases[] = {{150, 45}, {239, 0}, {260, 0}, {100, 70}};
  for (const Case& c : cases) {
    PlainDialog dialog(frame, c.height);
    CRect placed;
    frame->idleTasks = 1;
    frame->onIdle = [&](int) {
      placed = dialog.Placement();
      dialog.EndDialog(IDOK);
      return 1;
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(placed, CRect(0, c.y, GetSystemMetrics(SM_CXSCREEN), c.y + c.height)) << "height " << c.height;
  }
}

TEST_F(framework_dialog_base, timer_runs_the_idle_tasks_while_the_frame_is_marked_modal) {
  PlainDialog dialog(frame, 100);
  BOOL modalInside = FALSE;
  frame->idleTasks = 1;
  frame->onIdle = [&](int) {
    modalInside = frame->m_bModalActive;
    dialog.EndDialog(IDOK);
    return 1;
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(modalInside);
  EXPECT_FALSE(frame->m_bModalActive);
  ASSERT_FALSE(frame->idleLevels.empty());
  EXPECT_EQ(frame->idleLevels[0], CDialogBase::kTimerIdleLevel);
}

TEST_F(framework_dialog_base, timer_stops_for_good_without_tasks) {
  PlainDialog dialog(frame, 100, 300);
  frame->idleTasks = 0;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_FALSE(dialog.timerActiveAtEnd);
  EXPECT_TRUE(frame->idleLevels.empty());
}

TEST_F(framework_dialog_base, timer_stops_for_good_once_the_frame_has_suspended) {
  PlainDialog dialog(frame, 100, 300);
  frame->idleTasks = 1;
  frame->m_bMayRelease = TRUE;
  bool hibernated = false;
  int ticksAfter = 0;
  frame->onIdle = [&](int) {
    if (hibernated) {
      ++ticksAfter;
    } else if (CWnd::GetActiveWindow() == &dialog) {
      // Once the dialog is active (its activation would resume the frame), the system asks for
      // memory: with a box open the frame suspends and is marked released.
      frame->SendMessage(WM_HIBERNATE);
      hibernated = true;
    }
    return 0;
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(hibernated);
  EXPECT_FALSE(dialog.timerActiveAtEnd);
  EXPECT_EQ(ticksAfter, 0);
}

TEST_F(framework_dialog_base, input_panel_is_raised_only_when_down_and_lowered_only_if_raised) {
  for (BOOL wasOn : {FALSE, TRUE}) {
    Handheld_SetInputPanelPresent(TRUE, wasOn);
    PlainDialog dialog(frame, 100, 100);
    dialog.DoModal();
    EXPECT_TRUE(dialog.panelOnAtEnd) << "panel on before: " << wasOn;
    EXPECT_EQ(Handheld_IsInputPanelOn(), wasOn);
    EXPECT_FALSE(dialog.IsPanelRaised());
  }
  // A dialog told not to use the panel leaves it down.
  Handheld_SetInputPanelPresent(TRUE, FALSE);
  PlainDialog dialog(frame, 100, 100);
  dialog.m_bUseInputPanel = FALSE;
  dialog.DoModal();
  EXPECT_FALSE(dialog.panelOnAtEnd);
}

TEST_F(framework_dialog_base, activation_resumes_a_frame_that_was_suspended_meanwhile) {
  frame->m_bMayRelease = TRUE;
  PlainDialog dialog(frame, 100, 300);
  frame->idleTasks = 1;
  bool done = false;
  frame->onIdle = [&](int) {
    // The system asks for memory while the box is open: the emulation is suspended. When the
    // dialog is activated again, it has the frame resume.
    if (done) return 0;
    done = true;
    frame->SendMessage(WM_HIBERNATE);
    EXPECT_TRUE(frame->m_bReleased);
    dialog.SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    return 0;
  };
  dialog.DoModal();
  EXPECT_EQ(LogCount("container.suspend"), 1);
  EXPECT_EQ(LogCount("container.resume"), 1);
  EXPECT_FALSE(frame->m_bReleased);
  EXPECT_TRUE(frame->m_bMayRelease);
}
