// The standard-library file object used by the native tools and tests.
#include "core/machine/std_file_system.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace krovel {

namespace {

class StdFile final : public IFile {
public:
    explicit StdFile(std::FILE* f) : file_(f) {}
    ~StdFile() override { Close(); }

    size_t Read(void* buffer, size_t count) override {
        if (!file_ || count == 0) return 0;
        return std::fread(buffer, 1, count, file_);
    }
    bool Write(const void* buffer, size_t count) override {
        if (!file_) return false;
        return count == 0 || std::fwrite(buffer, 1, count, file_) == count;
    }
    bool Seek(uint64_t position) override {
        if (!file_ || position > 0x7FFFFFFFu) return false;
        return std::fseek(file_, static_cast<long>(position), SEEK_SET) == 0;
    }
    int64_t Length() override {
        if (!file_) return -1;
        long here = std::ftell(file_);
        if (here < 0 || std::fseek(file_, 0, SEEK_END) != 0) return -1;
        long end = std::ftell(file_);
        std::fseek(file_, here, SEEK_SET);
        return end;
    }
    bool Close() override {
        if (!file_) return false;
        bool ok = std::ferror(file_) == 0;
        ok = (std::fclose(file_) == 0) && ok;
        file_ = nullptr;
        return ok;
    }

private:
    std::FILE* file_;
};

}  // namespace

#ifdef _WIN32
std::string NarrowPath(const std::wstring& path) {
    std::string out;
    for (wchar_t c : path) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}
std::wstring WidePath(const std::string& path) { return std::wstring(path.begin(), path.end()); }
#else
std::string NarrowPath(const std::wstring& path) {
    std::string out;
    for (wchar_t wc : path) {
        uint32_t c = static_cast<uint32_t>(wc);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
std::wstring WidePath(const std::string& path) {
    std::wstring out;
    for (size_t i = 0; i < path.size();) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        uint32_t code = extra == 0 ? c : (c & (0x3F >> extra));
        size_t j = 1;
        for (; j <= static_cast<size_t>(extra) && i + j < path.size(); ++j)
            code = (code << 6) | (static_cast<unsigned char>(path[i + j]) & 0x3F);
        out += static_cast<wchar_t>(code);
        i += j;
    }
    return out;
}
#endif

std::unique_ptr<IFile> StdFileSystem::Open(const std::wstring& path, FileMode mode) {
#ifdef _WIN32
    std::FILE* f = _wfopen(path.c_str(), mode == FileMode::Read ? L"rb" : L"wb");
#else
    std::FILE* f = std::fopen(NarrowPath(path).c_str(), mode == FileMode::Read ? "rb" : "wb");
#endif
    if (!f) return nullptr;
    return std::make_unique<StdFile>(f);
}

bool StdFileSystem::Rename(const std::wstring& from, const std::wstring& to) {
    // Replaces an existing target in one step on both platforms, so it is never lost on failure.
    std::error_code error;
#ifdef _WIN32
    std::filesystem::rename(std::filesystem::path(from), std::filesystem::path(to), error);
#else
    std::filesystem::rename(NarrowPath(from), NarrowPath(to), error);
#endif
    return !error;
}

bool StdFileSystem::Remove(const std::wstring& path) {
#ifdef _WIN32
    return _wremove(path.c_str()) == 0;
#else
    return std::remove(NarrowPath(path).c_str()) == 0;
#endif
}

StdFileSystem& StdFileSystem::Instance() {
    static StdFileSystem instance;
    return instance;
}

}  // namespace krovel
