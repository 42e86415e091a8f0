// The file object and its exceptions: open failures with their cause, reads at the end, writes to
// a file opened for reading, bad seeks; the memory and user exceptions' reports.
#include <gtest/gtest.h>

#include <string>

#include "test_app.h"

namespace {

std::wstring TempPath(const wchar_t* name) {
  std::string dir = KROVEL_TEST_TMP;
  return std::wstring(dir.begin(), dir.end()) + L"/" + name;
}

TEST(classlib_file, open_failures_report_their_cause) {
  CFile file;
  CFileException error;
  std::wstring missing = TempPath(L"does-not-exist.sna");
  EXPECT_FALSE(file.Open(missing.c_str(), CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
  EXPECT_EQ(error.m_lOsError, static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(error.m_strFileName, missing);
  EXPECT_FALSE(file.IsOpen());

  try {
    CFile thrown(missing.c_str(), CFile::modeRead);
    FAIL() << "no exception";
  } catch (CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    wchar_t text[128];
    EXPECT_TRUE(e.GetErrorMessage(text, 128));
    EXPECT_NE(std::wstring(text).find(L"does-not-exist.sna"), std::wstring::npos);
  }

  EXPECT_FALSE(file.Open(TempPath(L"no-such-folder/x.sna").c_str(), CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::badPath);
  EXPECT_FALSE(file.Open(L"", CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::badPath);
}

TEST(classlib_file, read_write_seek_and_their_failures) {
  std::wstring path = TempPath(L"data.bin");
  {
    CFile out(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    out.Write("ABCDEF", 6);
    EXPECT_EQ(out.GetLength(), 6u);
    out.Close();
    EXPECT_FALSE(out.IsOpen());
  }
  CFile in(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
  char buffer[8] = {};
  EXPECT_EQ(in.Read(buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), "ABCD");
  EXPECT_EQ(in.Read(buffer, 8), 2u) << "short read at the end";
  EXPECT_EQ(in.Read(buffer, 8), 0u) << "nothing left is no failure";
  EXPECT_EQ(in.Seek(1, CFile::begin), 1u);
  EXPECT_EQ(in.GetPosition(), 1u);

  try {
    in.Write("x", 1);
    FAIL() << "wrote to a file opened for reading";
  } catch (CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
  }
  try {
    in.Seek(-10, CFile::begin);
    FAIL() << "seek before the start";
  } catch (CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::badSeek);
  }
  in.Close();
  try {
    in.Read(buffer, 1);
    FAIL() << "read on a closed file";
  } catch (CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::invalidFile);
  }
  DeleteFileW(path.c_str());
}

TEST(classlib_file, create_without_truncate_keeps_the_contents) {
  std::wstring path = TempPath(L"keep.bin");
  {
    CFile out(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    out.Write("12345", 5);
  }
  {
    CFile again(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
    EXPECT_EQ(again.GetLength(), 5u);
  }
  {
    CFile truncated(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(truncated.GetLength(), 0u);
  }
  DeleteFileW(path.c_str());
}

TEST(classlib_exceptions, memory_and_user_exception_reports) {
  TestApp app;
  CMemoryException memory;
  EXPECT_EQ(memory.GetDescription(), L"Out of memory.");
  memory.ReportError(MB_ICONEXCLAMATION);
  CUserException user;
  wchar_t text[16] = L"junk";
  EXPECT_FALSE(user.GetErrorMessage(text, 16));
  EXPECT_STREQ(text, L"");
  user.ReportError();  // silent
  ASSERT_EQ(app.boxes.size(), 1u);
  EXPECT_EQ(app.boxes[0].first, L"Out of memory.");

  try {
    AfxThrowMemoryException();
  } catch (CException& e) {
    EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(CMemoryException)));
  }
  // A long description is cut to the buffer.
  CFileException file(CFileException::diskFull, ERROR_DISK_FULL, L"a-rather-long-file-name.sna");
  wchar_t shortBuffer[8];
  EXPECT_TRUE(file.GetErrorMessage(shortBuffer, 8));
  EXPECT_EQ(std::wstring(shortBuffer).size(), 7u);
}

}  // namespace
