// Files on disk with the library's file exceptions.
#include "platform/classlib/file.h"

CFile::CFile(const wchar_t* path, UINT flags) {
  CFileException error;
  if (!Open(path, flags, &error)) throw error;
}

CFile::~CFile() { Abort(); }

BOOL CFile::Open(const wchar_t* path, UINT flags, CFileException* error) {
  Abort();
  m_strFileName = path ? path : L"";
  DWORD access = 0;
  switch (flags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default: access = GENERIC_READ; break;
  }
  DWORD share = 0;
  switch (flags & 0x70) {
    case shareExclusive: share = 0; break;
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
  }
  DWORD disposition = OPEN_EXISTING;
  if (flags & modeCreate) disposition = (flags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
  HANDLE h = path && *path ? CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr)
                           : INVALID_HANDLE_VALUE;
  if (h == INVALID_HANDLE_VALUE) {
    LONG os = path && *path ? static_cast<LONG>(GetLastError()) : static_cast<LONG>(ERROR_INVALID_NAME);
    if (error) *error = CFileException(CFileException::OsErrorToException(os), os, m_strFileName);
    return FALSE;
  }
  m_hFile = h;
  return TRUE;
}

void CFile::ThrowLastError() const {
  LONG os = static_cast<LONG>(GetLastError());
  throw CFileException(CFileException::OsErrorToException(os), os, m_strFileName);
}

UINT CFile::Read(void* buffer, UINT count) {
  if (!IsOpen()) throw CFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  if (count == 0) return 0;
  DWORD got = 0;
  if (!ReadFile(m_hFile, buffer, count, &got, nullptr)) ThrowLastError();
  return got;
}

void CFile::Write(const void* buffer, UINT count) {
  if (!IsOpen()) throw CFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  if (count == 0) return;
  DWORD written = 0;
  if (!WriteFile(m_hFile, buffer, count, &written, nullptr)) ThrowLastError();
  if (written != count) throw CFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  if (!IsOpen()) throw CFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  LARGE_INTEGER distance, position;
  distance.QuadPart = offset;
  if (!SetFilePointerEx(m_hFile, distance, &position, from)) ThrowLastError();
  return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const {
  if (!IsOpen()) throw CFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  LARGE_INTEGER size;
  if (!GetFileSizeEx(m_hFile, &size)) ThrowLastError();
  return static_cast<ULONGLONG>(size.QuadPart);
}

ULONGLONG CFile::GetPosition() const {
  if (!IsOpen()) throw CFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
  LARGE_INTEGER zero, position;
  zero.QuadPart = 0;
  if (!SetFilePointerEx(m_hFile, zero, &position, FILE_CURRENT)) ThrowLastError();
  return static_cast<ULONGLONG>(position.QuadPart);
}

void CFile::SetLength(ULONGLONG length) {
  ULONGLONG keep = GetPosition();
  Seek(static_cast<LONGLONG>(length), begin);
  if (!SetEndOfFile(m_hFile)) ThrowLastError();
  Seek(static_cast<LONGLONG>(keep < length ? keep : length), begin);
}

void CFile::Flush() {
  if (IsOpen() && !FlushFileBuffers(m_hFile)) ThrowLastError();
}

void CFile::Close() {
  if (!IsOpen()) return;
  HANDLE h = m_hFile;
  m_hFile = INVALID_HANDLE_VALUE;
  if (!CloseHandle(h)) ThrowLastError();
}

void CFile::Abort() {
  if (!IsOpen()) return;
  CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
}

std::wstring CFile::GetFileName() const {
  size_t slash = m_strFileName.find_last_of(L"\\/");
  return slash == std::wstring::npos ? m_strFileName : m_strFileName.substr(slash + 1);
}
