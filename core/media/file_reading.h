// Small helpers the file readers share: whole reads into buffers, and the writers' little-endian words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/machine/file_object.h"

namespace krovel {

// Reads up to count bytes into buffer, going on after short reads until the file gives nothing.
inline size_t ReadFully(IFile& file, void* buffer, size_t count) {
    uint8_t* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < count) {
        size_t got = file.Read(out + done, count - done);
        if (got == 0) break;
        done += got;
    }
    return done;
}

// Up to count bytes of the file, fewer when it ends first.
inline std::vector<uint8_t> ReadUpTo(IFile& file, size_t count) {
    std::vector<uint8_t> data(count);
    data.resize(ReadFully(file, data.data(), count));
    return data;
}

inline void PutWord(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace krovel
