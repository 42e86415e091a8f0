// Exception descriptions and the throw helpers.
#include "platform/classlib/exceptions.h"

#include <cwchar>

#include "platform/classlib/library_text.h"
#include "platform/classlib/win_app.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

namespace {

BOOL CopyText(const std::wstring& text, wchar_t* buffer, UINT maxChars) {
  if (buffer && maxChars > 0) {
    size_t n = text.size() < maxChars - 1 ? text.size() : maxChars - 1;
    wmemcpy(buffer, text.data(), n);
    buffer[n] = L'\0';
  }
  return text.empty() ? FALSE : TRUE;
}

}  // namespace

BOOL CException::GetErrorMessage(wchar_t* buffer, UINT maxChars, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  return CopyText(GetDescription(), buffer, maxChars);
}

int CException::ReportError(UINT type, const wchar_t* fallback) const {
  std::wstring text = GetDescription();
  if (text.empty()) text = fallback ? fallback : kTextInternalFailure;
  return AfxMessageBox(text.c_str(), type);
}

CMemoryException::CMemoryException() : CException(kTextOutOfMemory) {}

BOOL CUserException::GetErrorMessage(wchar_t* buffer, UINT maxChars, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  return CopyText(L"", buffer, maxChars);
}

int CUserException::ReportError(UINT, const wchar_t*) const { return 0; }

std::wstring CFileException::GetDescription() const {
  const std::wstring name = m_strFileName.empty() ? std::wstring(L"the file") : m_strFileName;
  switch (m_cause) {
    case none: return L"";
    case fileNotFound: return name + L" was not found.";
    case badPath: return L"The path of " + name + L" is not valid.";
    case tooManyOpenFiles: return L"Too many files are open to open " + name + L".";
    case accessDenied: return L"Access to " + name + L" was denied.";
    case invalidFile: return L"An invalid file handle was used with " + name + L".";
    case removeCurrentDir: return L"The current folder cannot be removed.";
    case directoryFull: return L"There is no room left in the folder for " + name + L".";
    case badSeek: return L"Seeking in " + name + L" failed.";
    case hardIO: return L"A hardware error occurred while accessing " + name + L".";
    case sharingViolation: return L"A sharing violation occurred while accessing " + name + L".";
    case lockViolation: return L"A locking violation occurred while accessing " + name + L".";
    case diskFull: return L"The disk is full while writing " + name + L".";
    case endOfFile: return L"The end of " + name + L" was reached unexpectedly.";
    default: return L"An unexpected error occurred while accessing " + name + L".";
  }
}

BOOL CFileException::GetErrorMessage(wchar_t* buffer, UINT maxChars, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  return CopyText(GetDescription(), buffer, maxChars);
}

int CFileException::OsErrorToException(LONG osError) {
  switch (osError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_CURRENT_DIRECTORY: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_DIR_NOT_EMPTY: return removeCurrentDir;
    case ERROR_CANNOT_MAKE: return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE: return hardIO;
    default: return genericException;
  }
}

void AfxThrowMemoryException() { throw CMemoryException(); }

void AfxThrowUserException() { throw CUserException(); }

void AfxThrowFileException(int cause, LONG osError, const wchar_t* fileName) {
  throw CFileException(cause, osError, fileName ? fileName : L"");
}
