// The replacement file shared by file systems that replace a file by renaming a finished temporary.
#include "core/machine/file_object.h"

namespace krovel {

namespace {

class RenamingFile final : public IFile {
public:
    RenamingFile(IFileSystem& files, std::unique_ptr<IFile> file, std::wstring temporary, std::wstring path)
        : files_(files), file_(std::move(file)), temporary_(std::move(temporary)), path_(std::move(path)) {}
    ~RenamingFile() override {
        if (file_) {
            file_->Close();
            files_.Remove(temporary_);
        }
    }

    size_t Read(void*, size_t) override { return 0; }
    bool Write(const void* buffer, size_t count) override {
        const bool ok = file_ && file_->Write(buffer, count);
        failed_ = failed_ || !ok;
        return ok;
    }
    bool Seek(uint64_t position) override { return file_ && file_->Seek(position); }
    int64_t Length() override { return file_ ? file_->Length() : -1; }
    bool Close() override {
        if (!file_) return false;
        bool ok = file_->Close() && !failed_;
        file_.reset();
        ok = ok && files_.Rename(temporary_, path_);
        if (!ok) files_.Remove(temporary_);
        return ok;
    }

private:
    IFileSystem& files_;
    std::unique_ptr<IFile> file_;
    std::wstring temporary_, path_;
    bool failed_ = false;
};

}  // namespace

std::unique_ptr<IFile> ReplaceThroughRename(IFileSystem& files, const std::wstring& temporary,
                                            const std::wstring& path) {
    std::unique_ptr<IFile> file = files.Open(temporary, FileMode::Write);
    if (!file) return nullptr;
    return std::make_unique<RenamingFile>(files, std::move(file), temporary, path);
}

std::unique_ptr<IFile> IFileSystem::OpenReplacement(const std::wstring& path) {
    return ReplaceThroughRename(*this, path + L".new", path);
}

}  // namespace krovel
