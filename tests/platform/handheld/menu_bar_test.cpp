// The menu band: the popups of menu resource 100 become buttons that open them as drop-downs, owned
// by the frame, whose commands reach the frame; Right switches to the next popup.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/handheld/handheld.h"
#include "tests/platform/handheld/test_frame.h"
#include "tests/platform/support/message_pump.h"

namespace {

using krovel::testbench::TestFrame;
using krovel::testbench::TestInstance;

constexpr WORD kMenuId = 100;

struct MenuBand {
  HWND bands = nullptr;
  HWND bar = nullptr;
};

MenuBand CreateMenuBand(HWND parent) {
  MenuBand m;
  m.bands = CommandBands_Create(TestInstance(), parent, 14523, 0x3400, nullptr);
  REBARBANDINFOW band{};
  band.cbSize = sizeof(band);
  band.fMask = RBBIM_STYLE | RBBIM_SIZE | RBBIM_ID;
  band.fStyle = RBBS_NOGRIPPER;
  band.wID = 58376;
  band.cx = 17;
  if (!m.bands || !CommandBands_AddBands(m.bands, TestInstance(), 1, &band)) return m;
  m.bar = CommandBands_GetCommandBar(m.bands, 0);
  if (!CommandBar_InsertMenubarEx(m.bar, TestInstance(), MAKEINTRESOURCEW(kMenuId), 0)) m.bar = nullptr;
  return m;
}

// Presses menu button `index` as the mouse would; returns when its drop-down has closed.
void ClickMenuButton(HWND bar, int index) {
  RECT rc;
  SendMessageW(bar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rc));
  SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
}

void PostKey(HWND hwnd, WPARAM key) {
  PostMessageW(hwnd, WM_KEYDOWN, key, 1);
  PostMessageW(hwnd, WM_KEYUP, key, 0xC0000001);
}

}  // namespace

TEST(menu_bar, one_text_button_per_popup_and_the_menu_is_returned) {
  TestFrame frame;
  MenuBand m = CreateMenuBand(frame.hwnd());
  ASSERT_NE(m.bar, nullptr);
  EXPECT_EQ(SendMessageW(m.bar, TB_BUTTONCOUNT, 0, 0), 2);
  HMENU menu = CommandBar_GetMenu(m.bar, 0);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 0), 0), 57600u);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 1), 1), 32022u);

  TBBUTTON button{};
  SendMessageW(m.bar, TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&button));
  wchar_t text[32] = L"";
  SendMessageW(m.bar, TB_GETBUTTONTEXTW, button.idCommand, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(std::wstring(text), L"&Tools");

  // The band keeps the whole menu bar visible.
  RECT last, bar;
  SendMessageW(m.bar, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&last));
  GetClientRect(m.bar, &bar);
  EXPECT_GE(bar.right, last.right);
  // A second menu bar, a missing resource or a window that is no command bar is refused.
  EXPECT_FALSE(CommandBar_InsertMenubarEx(m.bar, TestInstance(), MAKEINTRESOURCEW(kMenuId), 0));
  HWND other = CommandBar_Create(TestInstance(), frame.hwnd(), 7);
  EXPECT_FALSE(CommandBar_InsertMenubar(other, TestInstance(), 999, 0));
  EXPECT_EQ(CommandBar_GetMenu(other, 0), nullptr);
  EXPECT_FALSE(CommandBar_InsertMenubar(frame.hwnd(), TestInstance(), kMenuId, 0));
}

TEST(menu_bar, button_opens_its_popup_and_the_chosen_command_reaches_the_frame) {
  TestFrame frame;
  MenuBand m = CreateMenuBand(frame.hwnd());
  ASSERT_NE(m.bar, nullptr);
  HMENU menu = CommandBar_GetMenu(m.bar, 0);
  frame.onMenuIdle = [&] {
    PostKey(frame.hwnd(), VK_DOWN);  // first item: Open
    PostKey(frame.hwnd(), VK_RETURN);
  };
  ClickMenuButton(m.bar, 0);
  krovel::testbench::PumpUntil([&] { return !frame.commands.empty(); }, 3000);
  ASSERT_EQ(frame.popups.size(), 1u);
  EXPECT_EQ(frame.popups[0], GetSubMenu(menu, 0));
  ASSERT_EQ(frame.commands.size(), 1u);
  EXPECT_EQ(frame.commands[0], 57600);
}

TEST(menu_bar, right_arrow_moves_to_the_next_popup) {
  TestFrame frame;
  MenuBand m = CreateMenuBand(frame.hwnd());
  ASSERT_NE(m.bar, nullptr);
  HMENU menu = CommandBar_GetMenu(m.bar, 0);
  frame.onMenuIdle = [&] {
    PostKey(frame.hwnd(), VK_RIGHT);
    frame.onMenuIdle = [&] { PostKey(frame.hwnd(), VK_ESCAPE); };
  };
  ClickMenuButton(m.bar, 0);
  ASSERT_EQ(frame.popups.size(), 2u);
  EXPECT_EQ(frame.popups[0], GetSubMenu(menu, 0));
  EXPECT_EQ(frame.popups[1], GetSubMenu(menu, 1));
  EXPECT_TRUE(frame.commands.empty());
}

TEST(menu_bar, alt_and_mnemonic_on_the_frame_opens_that_popup) {
  TestFrame frame;
  MenuBand m = CreateMenuBand(frame.hwnd());
  ASSERT_NE(m.bar, nullptr);
  HMENU menu = CommandBar_GetMenu(m.bar, 0);
  frame.onMenuIdle = [&] { PostKey(frame.hwnd(), VK_ESCAPE); };
  SendMessageW(frame.hwnd(), WM_SYSCOMMAND, SC_KEYMENU, L't');
  ASSERT_EQ(frame.popups.size(), 1u);
  EXPECT_EQ(frame.popups[0], GetSubMenu(menu, 1));
  SendMessageW(frame.hwnd(), WM_SYSCOMMAND, SC_KEYMENU, L'q');  // no such menu: nothing opens
  EXPECT_EQ(frame.popups.size(), 1u);
}
