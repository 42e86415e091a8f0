// CFile: a file on disk. Failures of open (through the constructor), read, write, seek and close
// raise CFileException; Open reports them through its out parameter instead. A read at the end
// of the file returns fewer bytes (0 at the end), which is not a failure.
#pragma once

#include <windows.h>

#include <string>

#include "platform/classlib/exceptions.h"

class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeCreate = 0x1000,      // create, or truncate an existing file
    modeNoTruncate = 0x2000,  // with modeCreate: keep an existing file's contents
    typeBinary = 0x8000,      // accepted; files are always binary
  };
  enum SeekPosition { begin = FILE_BEGIN, current = FILE_CURRENT, end = FILE_END };

  CFile() = default;
  CFile(const wchar_t* path, UINT flags);  // throws CFileException
  virtual ~CFile();                        // closes without raising
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  HANDLE m_hFile = INVALID_HANDLE_VALUE;

  // False on failure; `error` (when given) then holds the cause, the system error and the name.
  virtual BOOL Open(const wchar_t* path, UINT flags, CFileException* error = nullptr);
  virtual UINT Read(void* buffer, UINT count);
  virtual void Write(const void* buffer, UINT count);
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  void SeekToBegin() { Seek(0, begin); }
  virtual ULONGLONG GetLength() const;
  virtual ULONGLONG GetPosition() const;
  virtual void SetLength(ULONGLONG length);
  virtual void Flush();
  virtual void Close();  // throws on failure
  virtual void Abort();  // closes and ignores failures
  bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }
  const std::wstring& GetFilePath() const { return m_strFileName; }
  std::wstring GetFileName() const;

 private:
  [[noreturn]] void ThrowLastError() const;
  std::wstring m_strFileName;
};
