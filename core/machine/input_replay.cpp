// Reading a ZRC recording and answering port reads from it, read for read.
#include "core/machine/input_replay.h"

#include <cstring>
#include <new>

#include "core/machine/file_object.h"

namespace krovel {

namespace {
constexpr size_t kHeaderSize = 12;
constexpr size_t kEntrySize = 4;
}  // namespace

bool InputReplay::Load(IFileSystem& files, const std::wstring& path) {
    Discard();
    std::unique_ptr<IFile> file = files.Open(path, FileMode::Read);
    if (!file) {
        return false;
    }
    uint8_t header[kHeaderSize];
    if (file->Read(header, kHeaderSize) < kHeaderSize || header[0] != 'S' || header[1] != 'P' ||
        header[8] != 'd') {
        return false;
    }
    modelFlag = header[9];
    hasSnapshot = header[10];
    const size_t pathBytes = header[11];
    if (pathBytes > 0) {
        uint8_t text[255];
        if (file->Read(text, pathBytes) < pathBytes) {
            Discard();
            return false;
        }
        for (size_t i = 0; i + 1 < pathBytes; i += 2) {
            snapshotPath.push_back(wchar_t(text[i] | (text[i + 1] << 8)));
        }
    }
    // The buffer is as large as the whole file, which always holds the rest of it.
    const int64_t length = file->Length();
    if (length <= 0 || uint64_t(length) > SIZE_MAX) {
        Discard();
        return false;
    }
    buffer.reset(new (std::nothrow) uint8_t[size_t(length)]);
    if (!buffer) {
        Discard();
        return false;
    }
    const size_t got = file->Read(buffer.get(), size_t(length));
    // Without one whole entry there is nothing to replay (and nothing to compare against).
    if (got < kEntrySize) {
        Discard();
        return false;
    }
    current = 0;
    end = got - got % kEntrySize;
    return true;
}

uint32_t InputReplay::EntryAt(size_t offset) const {
    const uint8_t* p = buffer.get() + offset;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint8_t InputReplay::Read(int position, bool& ended) {
    ended = false;
    readCounter += 256;
    if (current < end) {
        const uint32_t entry = EntryAt(current);
        if (readCounter == (entry & ~0xFFu)) {
            lastValues[position] = uint8_t(entry);
            current += kEntrySize;
        }
    }
    const uint8_t value = lastValues[position];
    if (current >= end) {
        Discard();
        ended = true;
    }
    return value;
}

bool InputReplay::Discard() {
    const bool wasRunning = buffer != nullptr;
    buffer.reset();
    current = end = 0;
    readCounter = 0;
    std::memset(lastValues, 0, sizeof lastValues);
    modelFlag = 0;
    hasSnapshot = 0;
    snapshotPath.clear();
    return wasRunning;
}

}  // namespace krovel
