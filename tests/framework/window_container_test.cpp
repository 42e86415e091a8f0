// CWindowContainer: slots and the default column layout, layout modes, activation, and the
// routing of keys (with the virtual-key list), commands, focus and owner-draw messages.
#include <gtest/gtest.h>

#include <set>

#include "tests/framework/framework_test_app.h"
#include "tests/framework/test_classes.h"
#include "tests/platform/support/message_pump.h"

using namespace framework_test;

namespace {

class framework_window_container : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSettings();
    Log().clear();
    RecordingContainer::windowsToCreate = 3;
    RecordingContainer::slotsShownInMode0 = 0b101;
    model = new RecordingModel;
  }
  void TearDown() override {
    DestroyFrame(frame, model);
    ClearSettings();
  }
  RecordingContainer* Create() {
    frame = CreateFrame(model);
    return frame ? static_cast<RecordingContainer*>(frame->m_pView) : nullptr;
  }
  // A contained window's rectangle in its container's client coordinates.
  static CRect RectIn(CWnd* w, CWnd* container) {
    CRect r;
    w->GetWindowRect(&r);
    container->ScreenToClient(&r);
    return r;
  }

  RecordingModel* model = nullptr;
  RecordingFrame* frame = nullptr;
};

}  // namespace

TEST(framework_window_container_layout, shown_slots_get_equal_columns) {
  struct Case {
    int width;
    unsigned shown;
    CRect slot[3];
  } cases[] = {
      {240, 0b111, {{0, 0, 80, 50}, {80, 0, 160, 50}, {160, 0, 240, 50}}},
      {100, 0b111, {{0, 0, 33, 50}, {33, 0, 66, 50}, {66, 0, 100, 50}}},
      {240, 0b101, {{0, 0, 120, 50}, {1, 2, 3, 4}, {120, 0, 240, 50}}},  // slot 1 keeps its rectangle
      {240, 0b000, {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}}},          // nothing shown: nothing changes
  };
  for (const Case& c : cases) {
    RecordingContainer container;
    container.layoutRect = CRect(0, 0, c.width, 50);
    for (int i = 0; i < 3; ++i) {
      container.PlaceWindow(i, nullptr);
      container.SetSlotRect(i, CRect(1, 2, 3, 4));
      container.SetSlotShown(i, (c.shown >> i) & 1);
    }
    EXPECT_EQ(container.GetSlotCount(), 3);
    EXPECT_EQ(container.CountShownSlots(), __builtin_popcount(c.shown));
    container.ComputeLayout();
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(container.GetSlotRect(i), c.slot[i])
          << "width " << c.width << " shown " << c.shown << " slot " << i;
  }
}

TEST(framework_window_container_layout, at_most_eight_windows_and_slots) {
  RecordingContainer container;
  for (int i = 0; i < 10; ++i) container.PlaceWindow(i, nullptr);
  EXPECT_EQ(container.GetWindowCount(), 8);
  EXPECT_EQ(container.GetSlotCount(), 8);
  EXPECT_EQ(container.GetListedWindow(8), nullptr);
  EXPECT_EQ(container.GetSlotRect(9), CRect());
}

TEST_F(framework_window_container, initial_update_selects_the_documents_layout_mode) {
  model->layoutMode = 7;
  RecordingContainer* c = Create();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(LogHas("container.select 7"));
  EXPECT_EQ(c->GetLayoutMode(), -1);  // only SetLayoutMode stores a mode
  EXPECT_EQ(c->GetModel(), model);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c->GetListedWindow(i)->GetModel(), model);
  EXPECT_EQ(c->GetFrame(), frame);
}

TEST_F(framework_window_container, repositioning_places_shown_slots_and_hides_the_others) {
  RecordingContainer* c = Create();
  ASSERT_NE(c, nullptr);
  CRect client;
  c->GetClientRect(&client);
  c->SetLayoutMode(0);
  EXPECT_EQ(c->GetLayoutMode(), 0);
  EXPECT_TRUE(c->Window(0)->IsWindowVisible());
  EXPECT_FALSE(c->Window(1)->IsWindowVisible());
  EXPECT_TRUE(c->Window(2)->IsWindowVisible());
  EXPECT_EQ(RectIn(c->Window(0), c), CRect(0, 0, client.Width() / 2, client.Height()));
  EXPECT_EQ(RectIn(c->Window(2), c), CRect(client.Width() / 2, 0, client.Width(), client.Height()));
  EXPECT_EQ(GetFocus(), c->Window(0)->m_hWnd);  // slot 0 is the active one

  c->SetLayoutMode(5);  // a mode that shows nothing
  EXPECT_EQ(c->CountShownSlots(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(c->Window(i)->IsWindowVisible()) << i;
}

TEST_F(framework_window_container, activation_calls_the_hook_and_moves_the_focus) {
  RecordingContainer* c = Create();
  ASSERT_NE(c, nullptr);
  Log().clear();
  c->ActivateWindow(0, FALSE);  // already active
  EXPECT_TRUE(Log().empty());
  c->ActivateWindow(0, TRUE);
  EXPECT_EQ(Log(), std::vector<std::string>{"container.active 0 forced"});
  c->ActivateWindow(2, FALSE);
  EXPECT_EQ(c->GetActiveIndex(), 2);
  EXPECT_EQ(Log().back(), "container.active 2");
  EXPECT_EQ(GetFocus(), c->Window(2)->m_hWnd);
  // The container passes the focus on to the active window.
  SetFocus(frame->m_hWnd);
  c->SetFocus();
  EXPECT_EQ(GetFocus(), c->Window(2)->m_hWnd);
}

TEST_F(framework_window_container, key_presses_are_routed_only_for_listed_virtual_keys) {
  const std::set<UINT> routed = [] {
    std::set<UINT> s = {1, 3, 12, 43, 44, 47, 91, 92, 93, 144, 145};
    for (UINT k = 33; k <= 41; ++k) s.insert(k);
    for (UINT k = 96; k <= 135; ++k) s.insert(k);
    for (UINT k = 246; k <= 253; ++k) s.insert(k);
    return s;
  }();
  for (UINT vk = 0; vk < 256; ++vk)
    EXPECT_EQ(CWindowContainer::IsRoutedVirtualKey(vk), routed.count(vk) == 1) << "virtual key " << vk;

  RecordingContainer* c = Create();
  ASSERT_NE(c, nullptr);
  struct Case {
    UINT vk;
    bool routed;
  } cases[] = {{'A', false},       {'0', false},       {VK_SPACE, false},  {VK_RETURN, false},
               {VK_BACK, false},   {VK_TAB, false},    {VK_ESCAPE, false}, {VK_SHIFT, false},
               {VK_DELETE, false}, {VK_INSERT, false}, {VK_LEFT, true},    {VK_DOWN, true},
               {VK_PRIOR, true},   {VK_F1, true},      {VK_F24, true},     {VK_NUMPAD5, true},
               {VK_APPS, true},    {VK_SCROLL, true},  {VK_ZOOM, true},    {VK_OEM_CLEAR, false}};
  for (const Case& k : cases) {
    Log().clear();
    c->SendMessage(WM_KEYDOWN, k.vk, 1);
    EXPECT_EQ(LogHas("window0.key v " + std::to_string(k.vk)), k.routed) << "virtual key " << k.vk;
  }
}

TEST_F(framework_window_container, characters_go_to_the_active_window_from_anywhere) {
  RecordingContainer* c = Create();
  ASSERT_NE(c, nullptr);
  c->SendMessage(WM_KEYDOWN, 'A', 1);
  c->SendMessage(WM_CHAR, 'a', 1);
  EXPECT_EQ(Log().back(), "window0.key c 97");
  EXPECT_FALSE(LogHas("window0.key v 65"));
  // A key reaching another contained window is decided by the container too.
  c->Window(1)->SendMessage(WM_CHAR, 'x', 1);
  c->Window(2)->SendMessage(WM_KEYDOWN, VK_UP, 1);
  EXPECT_TRUE(LogHas("window0.key c 120"));
  EXPECT_TRUE(LogHas("window0.key v 38"));
  EXPECT_FALSE(LogHas("window1.key c 120"));
  // Not handled by the window: the container's hook gets it.
  c->Window(0)->handleKeys = FALSE;
  Log().clear();
  c->SendMessage(WM_CHAR, 'b', 1);
  EXPECT_EQ(Log(), (std::vector<std::string>{"window0.key c 98", "container.unhandled c 98"}));
  // No window at the active index: default processing, no routing.
  c->ActivateWindow(6, FALSE);
  Log().clear();
  c->SendMessage(WM_CHAR, 'c', 1);
  EXPECT_TRUE(Log().empty());
}

TEST_F(framework_window_container, commands_go_to_the_active_window_first) {
  RecordingContainer* c = Create();
  ASSERT_NE(c, nullptr);
  frame->SendMessage(WM_COMMAND, kWindowCommand, 0);
  EXPECT_EQ(Log().back(), "window0.command");
  c->ActivateWindow(1, FALSE);
  frame->SendMessage(WM_COMMAND, kWindowCommand, 0);
  EXPECT_EQ(Log().back(), "window1.command");
  // Not a window's command: the view, then its document.
  frame->SendMessage(WM_COMMAND, kViewCommand, 0);
  EXPECT_EQ(Log().back(), "view.command");
  frame->SendMessage(WM_COMMAND, kModelCommand, 0);
  EXPECT_EQ(Log().back(), "model.command");
  EXPECT_FALSE(c->OnCmdMsg(9999, CN_COMMAND, nullptr, nullptr));
}

TEST_F(framework_window_container, owner_draw_messages_reach_the_window_with_the_control_id) {
  RecordingContainer* c = Create();
  ASSERT_NE(c, nullptr);
  c->Window(2)->ownerDrawAnswer = -1;
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = ODT_LISTBOX;
  mis.CtlID = 101;
  c->SendMessage(WM_MEASUREITEM, 101, reinterpret_cast<LPARAM>(&mis));
  EXPECT_EQ(Log().back(), "window1.ownerdraw 101");
  COMPAREITEMSTRUCT cis{};
  cis.CtlType = ODT_LISTBOX;
  cis.CtlID = 102;
  EXPECT_EQ(c->SendMessage(WM_COMPAREITEM, 102, reinterpret_cast<LPARAM>(&cis)), -1);
  EXPECT_EQ(c->GetLastItemResult(), -1);
  // No window with that identifier: the last result stands.
  Log().clear();
  EXPECT_EQ(c->SendMessage(WM_COMPAREITEM, 555, reinterpret_cast<LPARAM>(&cis)), -1);
  EXPECT_TRUE(Log().empty());
  // Identifier 0 is never forwarded.
  c->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
  EXPECT_TRUE(Log().empty());
}

TEST_F(framework_window_container, a_window_destroyed_alone_leaves_its_entries_empty) {
  RecordingContainer* c = Create();
  ASSERT_NE(c, nullptr);
  const int before = RecordingWindow::destroyed;
  c->Window(1)->DestroyWindow();
  EXPECT_EQ(RecordingWindow::destroyed, before + 1);  // the object went with its window
  EXPECT_EQ(c->GetListedWindow(1), nullptr);
  EXPECT_EQ(c->GetSlotWindow(1), nullptr);
  c->SetLayoutMode(0);
  c->ActivateWindow(1, TRUE);
  c->SendMessage(WM_CHAR, 'a', 1);  // nothing to route to
  EXPECT_FALSE(LogHas("window1.key c 97"));
}
