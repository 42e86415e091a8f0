// The file dialogs: the '|' filter becomes the system's zero-separated list, and the dialog starts
// with the given file name and hands back the confirmed path (confirmed or cancelled from a hook,
// as a user would).
#include <gtest/gtest.h>

#include <string>

#include "test_app.h"

namespace {

UINT_PTR CALLBACK AnswerAtOnce(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_NOTIFY && reinterpret_cast<OFNOTIFYW*>(lParam)->hdr.code == CDN_INITDONE) {
    auto* ofn = reinterpret_cast<OFNOTIFYW*>(lParam)->lpOFN;
    ::PostMessageW(::GetParent(dialog), WM_COMMAND, static_cast<WPARAM>(ofn->lCustData), 0);
  }
  return 0;
}

TEST(classlib_file_dialog, filter_becomes_zero_separated) {
  std::wstring f = CFileDialog::MakeFilter(L"All Files (*.*)|*.*|SNA Files(*.sna)|*.sna||");
  EXPECT_EQ(f, std::wstring(L"All Files (*.*)\0*.*\0SNA Files(*.sna)\0*.sna\0\0\0", 45));
}

TEST(classlib_file_dialog, open_confirms_the_initial_name_or_cancels) {
  TestApp app;
  std::string dir = KROVEL_TEST_TMP;
  std::wstring folder(dir.begin(), dir.end());
  for (wchar_t& c : folder)
    if (c == L'/') c = L'\\';
  std::wstring path = folder + L"\\picked.sna";
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);

  for (WPARAM answer : {WPARAM{IDOK}, WPARAM{IDCANCEL}}) {
    CFileDialog dialog(TRUE, nullptr, path.c_str(), OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                       L"All Files (*.*)|*.*||");
    dialog.m_ofn.Flags |= OFN_ENABLEHOOK;
    dialog.m_ofn.lpfnHook = AnswerAtOnce;
    dialog.m_ofn.lCustData = static_cast<LPARAM>(answer);
    INT_PTR result = dialog.DoModal();
    EXPECT_EQ(result, static_cast<INT_PTR>(answer));
    if (answer == IDOK) {
      EXPECT_EQ(_wcsicmp(dialog.GetPathName().c_str(), path.c_str()), 0)
          << testing::PrintToString(dialog.GetPathName());
      EXPECT_EQ(dialog.GetFileName(), L"picked.sna");
      EXPECT_EQ(dialog.GetFileExt(), L"sna");
      EXPECT_EQ(dialog.GetFileTitle(), L"picked");
    }
  }
  DeleteFileW(path.c_str());
}

}  // namespace
