// The file object through which the core reads and writes files. The native tools and tests use
// the standard-library implementation (std_file_system.h); the Windows program an adapter of its own.
// File errors never throw: a failed read is a short read, a failed write or close returns false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace krovel {

class IFile {
public:
    virtual ~IFile() = default;
    // Reads up to count bytes; returns how many were read (short at the end of the file or on error).
    virtual size_t Read(void* buffer, size_t count) = 0;
    // Writes all bytes; false on any error.
    virtual bool Write(const void* buffer, size_t count) = 0;
    // Moves to an absolute position; false on error.
    virtual bool Seek(uint64_t position) = 0;
    // The file's length in bytes, or -1 when it cannot be told.
    virtual int64_t Length() = 0;
    // Flushes and closes; false when the data may not have reached the file. Further calls fail.
    virtual bool Close() = 0;
};

enum class FileMode { Read, Write };  // Write creates or truncates

class IFileSystem {
public:
    virtual ~IFileSystem() = default;
    // Opens path; null when it cannot be opened.
    virtual std::unique_ptr<IFile> Open(const std::wstring& path, FileMode mode) = 0;
    // Replaces to with from (atomically where the platform can); false on failure.
    virtual bool Rename(const std::wstring& from, const std::wstring& to) = 0;
    virtual bool Remove(const std::wstring& path) = 0;
};

}  // namespace krovel
