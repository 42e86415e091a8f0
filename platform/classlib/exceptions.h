// The exception classes of the library. They are thrown by value and caught by reference
// (catch (CFileException& e)); a window procedure hands any that escapes a handler to the
// application's ProcessWndProcException.
#pragma once

#include <windows.h>

#include <string>

#include "platform/classlib/runtime_class.h"

class CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  CException() = default;
  explicit CException(std::wstring description) : m_strDescription(std::move(description)) {}
  CException(const CException& o) : CObject(), m_strDescription(o.m_strDescription) {}
  CException& operator=(const CException& o) {
    m_strDescription = o.m_strDescription;
    return *this;
  }

  // Copies the description (at most maxChars - 1 characters and a terminating zero).
  // False when the exception has no text.
  virtual BOOL GetErrorMessage(wchar_t* buffer, UINT maxChars, UINT* helpContext = nullptr) const;
  virtual std::wstring GetDescription() const { return m_strDescription; }
  // Shows the description (or `fallback` when there is none) through the application's message box.
  virtual int ReportError(UINT type = MB_OK, const wchar_t* fallback = nullptr) const;

 protected:
  std::wstring m_strDescription;
};

// Allocation failed. Its description is "Out of memory.".
class CMemoryException : public CException {
  DECLARE_DYNAMIC(CMemoryException)
 public:
  CMemoryException();
};

// Raised after the user has already been told what went wrong: reports nothing.
class CUserException : public CException {
  DECLARE_DYNAMIC(CUserException)
 public:
  CUserException() = default;
  BOOL GetErrorMessage(wchar_t* buffer, UINT maxChars, UINT* helpContext = nullptr) const override;
  std::wstring GetDescription() const override { return L""; }
  int ReportError(UINT type = MB_OK, const wchar_t* fallback = nullptr) const override;
};

class CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)
 public:
  enum Cause {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile,
  };

  CFileException(int cause = none, LONG osError = -1, std::wstring fileName = L"")
      : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {}
  CFileException(const CFileException&) = default;
  CFileException& operator=(const CFileException&) = default;

  std::wstring GetDescription() const override;
  BOOL GetErrorMessage(wchar_t* buffer, UINT maxChars, UINT* helpContext = nullptr) const override;

  // The cause that fits a GetLastError() code.
  static int OsErrorToException(LONG osError);

  int m_cause;
  LONG m_lOsError;
  std::wstring m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, const wchar_t* fileName = nullptr);
