// A bounds-checked cursor over a file held in memory, shared by every reader: every read says
// whether the bytes were there, so a reader never looks past the end. Fixed-size headers are taken
// whole and their fields read at named offsets.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace krovel {

using ByteSpan = std::span<const uint8_t>;

// The byte and the little-endian word at offset of a header taken whole (0 past its end).
inline uint8_t ByteAt(ByteSpan header, size_t offset) { return offset < header.size() ? header[offset] : 0; }
inline uint16_t WordAt(ByteSpan header, size_t offset) {
    return static_cast<uint16_t>(ByteAt(header, offset) | (ByteAt(header, offset + 1) << 8));
}

class ByteCursor {
public:
    explicit ByteCursor(ByteSpan bytes, size_t start = 0) : data(bytes), at(start) {}

    size_t Offset() const { return at; }
    size_t Left() const { return at <= data.size() ? data.size() - at : 0; }
    bool Has(size_t n) const { return Left() >= n; }

    bool U8(uint8_t& v) { return Take(1, v); }
    bool U16(uint16_t& v) { return Take(2, v); }
    bool U24(uint32_t& v) { return Take(3, v); }
    bool U32(uint32_t& v) { return Take(4, v); }
    bool I16(int16_t& v) {
        uint16_t u = 0;
        if (!U16(u)) return false;
        v = int16_t(u);
        return true;
    }
    bool Bytes(size_t n, ByteSpan& out) {
        if (!Has(n)) return false;
        out = data.subspan(at, n);
        at += n;
        return true;
    }
    bool Text(size_t n, std::string& out) {
        ByteSpan s;
        if (!Bytes(n, s)) return false;
        out.assign(s.begin(), s.end());
        return true;
    }
    // Copies up to out.size() bytes, fewer when the data ends first; the number copied.
    size_t CopyUpTo(std::span<uint8_t> out) {
        const size_t n = std::min(out.size(), Left());
        if (n > 0) std::memcpy(out.data(), data.data() + at, n);
        at += n;
        return n;
    }
    // Everything not yet read.
    ByteSpan Rest() const { return data.subspan(std::min(at, data.size())); }
    bool Skip(size_t n) {
        if (!Has(n)) return false;
        at += n;
        return true;
    }

private:
    template <typename T>
    bool Take(size_t n, T& v) {
        if (!Has(n)) return false;
        uint64_t x = 0;
        for (size_t i = 0; i < n; ++i) x |= uint64_t(data[at + i]) << (8 * i);
        v = T(x);
        at += n;
        return true;
    }

    ByteSpan data;
    size_t at;
};

}  // namespace krovel
