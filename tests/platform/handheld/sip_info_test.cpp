// The input panel stand-in: absent on the desktop (reported off, cannot be raised), and a pretended
// docked panel for tests that raise and lower it.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/handheld/handheld.h"

namespace {

SIPINFO Query(BOOL* ok) {
  SIPINFO info{};
  info.cbSize = sizeof(info);
  *ok = SHSipInfo(SPI_GETSIPINFO, 0, &info, 0);
  return info;
}

RECT WorkArea() {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

}  // namespace

TEST(sip_info, desktop_reports_no_panel_and_cannot_raise_one) {
  Handheld_SetInputPanelPresent(FALSE, FALSE);
  BOOL ok = FALSE;
  SIPINFO info = Query(&ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(info.fdwFlags & SIPF_ON, 0u);
  const RECT work = WorkArea();
  EXPECT_TRUE(EqualRect(&info.rcVisibleDesktop, &work));

  info.fdwFlags = SIPF_ON;
  EXPECT_FALSE(SHSipInfo(SPI_SETSIPINFO, 0, &info, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  EXPECT_EQ(Query(&ok).fdwFlags & SIPF_ON, 0u);
}

TEST(sip_info, rejects_missing_or_short_structure_and_unknown_actions) {
  EXPECT_FALSE(SHSipInfo(SPI_GETSIPINFO, 0, nullptr, 0));
  SIPINFO info{};
  info.cbSize = 8;
  EXPECT_FALSE(SHSipInfo(SPI_GETSIPINFO, 0, &info, 0));
  info.cbSize = 48;  // the handheld's own size of the structure is enough
  EXPECT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &info, 0));
  EXPECT_FALSE(SHSipInfo(SPI_GETWORKAREA, 0, &info, 0));
}

TEST(sip_info, pretended_panel_is_raised_and_lowered) {
  Handheld_SetInputPanelPresent(TRUE, FALSE);
  BOOL ok = FALSE;
  SIPINFO info = Query(&ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(info.fdwFlags & SIPF_ON, 0u);

  info.fdwFlags = SIPF_ON;
  ASSERT_TRUE(SHSipInfo(SPI_SETSIPINFO, 0, &info, 0));
  EXPECT_TRUE(Handheld_IsInputPanelOn());
  info = Query(&ok);
  EXPECT_TRUE(info.fdwFlags & SIPF_ON);
  EXPECT_EQ(info.rcVisibleDesktop.bottom, WorkArea().bottom - 80);
  EXPECT_EQ(info.rcSipRect.top, info.rcVisibleDesktop.bottom);

  info.fdwFlags = 0;
  ASSERT_TRUE(SHSipInfo(SPI_SETSIPINFO, 0, &info, 0));
  EXPECT_FALSE(Handheld_IsInputPanelOn());
  Handheld_SetInputPanelPresent(FALSE, FALSE);
}
