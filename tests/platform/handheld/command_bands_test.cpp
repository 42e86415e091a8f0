// Command bands: two bands with the frame's layout (menu band, button band), their bar height per
// row, restore information before and after maximizing, and the bars' commands reaching the frame.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "platform/handheld/handheld.h"
#include "tests/platform/handheld/test_frame.h"
#include "tests/platform/support/message_pump.h"

namespace {

using krovel::testbench::TestFrame;
using krovel::testbench::TestInstance;

constexpr UINT kBandsId = 14523;
constexpr UINT kMenuBand = 58376;
constexpr UINT kButtonBand = 58377;

// Creates bands as the frame does: menu band (no gripper) and button band, both 17 wide.
HWND CreateFrameBands(HWND parent, bool buttonBandOnNewRow) {
  HWND bands = CommandBands_Create(TestInstance(), parent, kBandsId, 0x3400, nullptr);
  if (!bands) return nullptr;
  REBARBANDINFOW band[2]{};
  band[0].cbSize = band[1].cbSize = sizeof(REBARBANDINFOW);
  band[0].fMask = RBBIM_STYLE | RBBIM_IMAGE | RBBIM_SIZE | RBBIM_ID;
  band[0].fStyle = RBBS_NOGRIPPER;
  band[0].wID = kMenuBand;
  band[0].iImage = 1;
  band[0].cx = 17;
  band[1].fMask = RBBIM_IMAGE | RBBIM_SIZE | RBBIM_ID | (buttonBandOnNewRow ? RBBIM_STYLE : 0);
  band[1].fStyle = buttonBandOnNewRow ? RBBS_BREAK : 0;
  band[1].wID = kButtonBand;
  band[1].cx = 17;
  if (!CommandBands_AddBands(bands, TestInstance(), 2, band)) return nullptr;
  return bands;
}

COMMANDBANDSRESTOREINFO RestoreInfo(HWND bands, UINT id) {
  COMMANDBANDSRESTOREINFO info{};
  info.cbSize = sizeof(info);
  const UINT index = static_cast<UINT>(SendMessageW(bands, RB_IDTOINDEX, id, 0));
  EXPECT_TRUE(CommandBands_GetRestoreInformation(bands, index, &info));
  return info;
}

}  // namespace

TEST(command_bands, bar_height_is_one_row_per_band_row) {
  struct Case {
    bool newRow;
    UINT height;
  };
  for (const Case c : {Case{false, COMMANDBANDS_ROW_HEIGHT}, Case{true, 2 * COMMANDBANDS_ROW_HEIGHT}}) {
    TestFrame frame;
    HWND bands = CreateFrameBands(frame.hwnd(), c.newRow);
    ASSERT_NE(bands, nullptr);
    EXPECT_EQ(SendMessageW(bands, RB_GETBARHEIGHT, 0, 0), static_cast<LRESULT>(c.height))
        << "new row " << c.newRow;
    EXPECT_EQ(CommandBands_Height(bands), c.height);
    RECT rc;
    GetWindowRect(bands, &rc);
    EXPECT_EQ(static_cast<UINT>(rc.bottom - rc.top), c.height);
  }
}

TEST(command_bands, height_change_is_notified_to_the_parent_with_the_bands_id) {
  TestFrame frame;
  HWND bands = CreateFrameBands(frame.hwnd(), false);
  ASSERT_NE(bands, nullptr);
  frame.notifications.clear();
  REBARBANDINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = RBBIM_STYLE;
  info.fStyle = RBBS_BREAK;
  SendMessageW(bands, RB_SETBANDINFOW, SendMessageW(bands, RB_IDTOINDEX, kButtonBand, 0),
               reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(CommandBands_Height(bands), 2u * COMMANDBANDS_ROW_HEIGHT);
  bool seen = false;
  for (const NMHDR& n : frame.notifications) {
    if (n.code == static_cast<UINT>(RBN_HEIGHTCHANGE) && n.idFrom == kBandsId && n.hwndFrom == bands) seen = true;
  }
  EXPECT_TRUE(seen);
}

TEST(command_bands, restore_information_reports_widths_styles_and_maximized_band) {
  TestFrame frame;
  HWND bands = CreateFrameBands(frame.hwnd(), true);
  ASSERT_NE(bands, nullptr);

  COMMANDBANDSRESTOREINFO menu = RestoreInfo(bands, kMenuBand);
  EXPECT_EQ(menu.wID, kMenuBand);
  EXPECT_TRUE(menu.fStyle & RBBS_NOGRIPPER);
  EXPECT_FALSE(menu.fMaximized);

  COMMANDBANDSRESTOREINFO buttons = RestoreInfo(bands, kButtonBand);
  EXPECT_EQ(buttons.wID, kButtonBand);
  EXPECT_TRUE(buttons.fStyle & RBBS_BREAK);
  EXPECT_FALSE(buttons.fMaximized);

  SendMessageW(bands, RB_MAXIMIZEBAND, SendMessageW(bands, RB_IDTOINDEX, kButtonBand, 0), 0);
  buttons = RestoreInfo(bands, kButtonBand);
  EXPECT_TRUE(buttons.fMaximized);
  EXPECT_EQ(buttons.cxRestored, 17u);  // the width it had before, not the row's width
  REBARBANDINFOW now{};
  now.cbSize = sizeof(now);
  now.fMask = RBBIM_SIZE;
  SendMessageW(bands, RB_GETBANDINFOW, SendMessageW(bands, RB_IDTOINDEX, kButtonBand, 0),
               reinterpret_cast<LPARAM>(&now));
  EXPECT_GT(now.cx, 17u);

  SendMessageW(bands, RB_MINIMIZEBAND, SendMessageW(bands, RB_IDTOINDEX, kButtonBand, 0), 0);
  EXPECT_FALSE(RestoreInfo(bands, kButtonBand).fMaximized);
}

TEST(command_bands, restore_information_rejects_bad_size_and_index) {
  TestFrame frame;
  HWND bands = CreateFrameBands(frame.hwnd(), false);
  ASSERT_NE(bands, nullptr);
  COMMANDBANDSRESTOREINFO info{};
  info.cbSize = sizeof(info) - 4;
  EXPECT_FALSE(CommandBands_GetRestoreInformation(bands, 0, &info));
  info.cbSize = sizeof(info);
  EXPECT_FALSE(CommandBands_GetRestoreInformation(bands, 2, &info));
  EXPECT_FALSE(CommandBands_GetRestoreInformation(bands, 0, nullptr));
  EXPECT_FALSE(CommandBands_GetRestoreInformation(frame.hwnd(), 0, &info));
}

TEST(command_bands, every_band_has_its_own_command_bar) {
  TestFrame frame;
  HWND bands = CreateFrameBands(frame.hwnd(), false);
  ASSERT_NE(bands, nullptr);
  HWND menuBar = CommandBands_GetCommandBar(bands, 0);
  HWND buttonBar = CommandBands_GetCommandBar(bands, 1);
  ASSERT_NE(menuBar, nullptr);
  ASSERT_NE(buttonBar, nullptr);
  EXPECT_NE(menuBar, buttonBar);
  EXPECT_EQ(GetParent(menuBar), bands);
  EXPECT_EQ(GetDlgCtrlID(buttonBar), static_cast<int>(kButtonBand));
  EXPECT_EQ(CommandBands_GetCommandBar(bands, 2), nullptr);
  EXPECT_GT(CommandBar_Height(buttonBar), 0);
  EXPECT_LE(CommandBar_Height(buttonBar), COMMANDBANDS_ROW_HEIGHT);
}

TEST(command_bands, follow_the_parent_width) {
  TestFrame frame;
  HWND bands = CreateFrameBands(frame.hwnd(), false);
  ASSERT_NE(bands, nullptr);
  SetWindowPos(frame.hwnd(), nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
  RECT client, rc;
  GetClientRect(frame.hwnd(), &client);
  GetWindowRect(bands, &rc);
  EXPECT_EQ(rc.right - rc.left, client.right);
}

TEST(command_bands, button_commands_and_tooltips) {
  TestFrame frame;
  HWND bands = CreateFrameBands(frame.hwnd(), false);
  ASSERT_NE(bands, nullptr);
  SendMessageW(bands, RB_MAXIMIZEBAND, 1, 0);
  HWND bar = CommandBands_GetCommandBar(bands, 1);
  ASSERT_GE(CommandBar_AddBitmap(bar, HINST_COMMCTRL, IDB_STD_SMALL_COLOR, 15, 16, 16), 0);
  const TBBUTTON buttons[] = {
      {0, 0, TBSTATE_ENABLED, BTNS_SEP, {}, 0, 0},
      {STD_FILEOPEN, 57600, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
      {0, 0, TBSTATE_ENABLED, BTNS_SEP, {}, 0, 0},
      {STD_PROPERTIES, 32024, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
  };
  ASSERT_TRUE(SendMessageW(bar, TB_ADDBUTTONS, 4, reinterpret_cast<LPARAM>(buttons)));
  wchar_t open[] = L"Load game";
  wchar_t properties[] = L"Properties";
  LPWSTR texts[] = {open, properties};
  ASSERT_TRUE(SendMessageW(bar, TB_SETTOOLTIPS, 2, reinterpret_cast<LPARAM>(texts)));

  // Tooltip texts go to the buttons in order, separators skipped.
  HWND tips = reinterpret_cast<HWND>(SendMessageW(bar, TB_GETTOOLTIPS, 0, 0));
  ASSERT_NE(tips, nullptr);
  for (auto [command, expected] : {std::pair{57600, L"Load game"}, std::pair{32024, L"Properties"}}) {
    wchar_t buffer[80] = L"?";
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = bar;
    tool.uId = static_cast<UINT_PTR>(command);
    tool.lpszText = buffer;
    SendMessageW(tips, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(buffer, expected) << command;
  }

  // A click on the properties button reaches the frame as its command.
  RECT rc;
  ASSERT_TRUE(SendMessageW(bar, TB_GETRECT, 32024, reinterpret_cast<LPARAM>(&rc)));
  const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(bar, WM_LBUTTONUP, 0, at);
  krovel::testbench::PumpPending();
  ASSERT_EQ(frame.commands.size(), 1u);
  EXPECT_EQ(frame.commands[0], 32024);
}
