// A bounds-checked cursor over a file held in memory: every read says whether the bytes were
// there, so a reader never looks past the end.
#pragma once

#include <cstdint>
#include <string>

#include "core/machine/tape_block.h"

namespace krovel {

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
