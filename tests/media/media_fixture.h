// Shared test support for the media readers: a machine on an in-memory file system, and builders
// for the byte layouts the tests feed it (TAP blocks, Z80 headers).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/machine/plain_machine_owner.h"
#include "core/machine/spectrum_machine.h"
#include "core/media/memory_file_system.h"

namespace krovel::test {

using Bytes = std::vector<uint8_t>;

struct MediaMachine {
    MemoryFileSystem fs;
    PlainMachineOwner owner{&fs};
    CSpectrumMachine machine{owner};

    std::wstring LastTitle() const { return owner.messages.empty() ? L"" : owner.messages.back().first; }
    std::wstring LastText() const { return owner.messages.empty() ? L"" : owner.messages.back().second; }
};

inline void Append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) Append(all, p);
    return all;
}

inline void AppendWord(Bytes& to, uint16_t w) {
    to.push_back(static_cast<uint8_t>(w));
    to.push_back(static_cast<uint8_t>(w >> 8));
}

// One TAP block: length, flag, data, checksum (XOR of flag and data, plus checksumDelta).
inline Bytes TapBlock(uint8_t flag, const Bytes& data, uint8_t checksumDelta = 0) {
    Bytes block;
    AppendWord(block, static_cast<uint16_t>(data.size() + 2));
    block.push_back(flag);
    uint8_t sum = flag;
    for (uint8_t b : data) {
        block.push_back(b);
        sum ^= b;
    }
    block.push_back(sum ^ checksumDelta);
    return block;
}

// The 17 header bytes of a BASIC program of the given length, autostarting at line.
inline Bytes BasicHeader(const std::string& name, uint16_t length, uint16_t line) {
    Bytes h{0x00};
    for (size_t i = 0; i < 10; ++i) h.push_back(i < name.size() ? static_cast<uint8_t>(name[i]) : ' ');
    AppendWord(h, length);
    AppendWord(h, line);
    AppendWord(h, length);  // program length without variables
    return h;
}

// A 30-byte Z80 header with distinct register values; PC 0 asks for an extension block.
inline Bytes Z80Header(uint16_t pc, uint8_t flagByte) {
    Bytes h(30, 0);
    h[0] = 0x12;  // A
    h[1] = 0xC5;  // F
    h[2] = 0x34;
    h[3] = 0x12;  // BC
    h[4] = 0x78;
    h[5] = 0x56;  // HL
    h[6] = static_cast<uint8_t>(pc);
    h[7] = static_cast<uint8_t>(pc >> 8);
    h[8] = 0x00;
    h[9] = 0x80;   // SP
    h[10] = 0x3F;  // I
    h[11] = 0x15;  // R
    h[12] = flagByte;
    h[13] = 0xBC;
    h[14] = 0x9A;  // DE
    h[15] = 0x11;
    h[16] = 0x22;  // BC'
    h[17] = 0x33;
    h[18] = 0x44;  // DE'
    h[19] = 0x55;
    h[20] = 0x66;  // HL'
    h[21] = 0x77;  // A'
    h[22] = 0x28;  // F'
    h[23] = 0x01;
    h[24] = 0xFD;  // IY
    h[25] = 0x02;
    h[26] = 0xDD;  // IX
    h[27] = 0x05;  // IFF1
    h[28] = 0x00;  // IFF2
    h[29] = 0x43;  // IM 2 (bits 0-1 = 3)
    return h;
}

// A version 2 or 3 file: header, extension of length n with PC, mode and port byte, then blocks.
inline Bytes Z80Extended(uint16_t n, uint8_t mode, uint8_t port7FFD = 0, uint16_t pc = 0x8123) {
    Bytes f = Z80Header(0, 0);
    AppendWord(f, n);
    Bytes ext(n, 0);
    ext[0] = static_cast<uint8_t>(pc);
    ext[1] = static_cast<uint8_t>(pc >> 8);
    ext[2] = mode;
    ext[3] = port7FFD;
    Append(f, ext);
    return f;
}

// A memory block of a version 2/3 file.
inline Bytes Z80Block(uint8_t page, const Bytes& compressed, int lengthOverride = -1) {
    Bytes b;
    AppendWord(b, static_cast<uint16_t>(lengthOverride >= 0 ? lengthOverride : compressed.size()));
    b.push_back(page);
    Append(b, compressed);
    return b;
}

// Compressed data for a 16 KB page filled with value (runs of 255 and the rest).
inline Bytes FilledPage(uint8_t value, size_t count = 16384) {
    Bytes out;
    while (count > 0) {
        size_t n = count > 255 ? 255 : count;
        Append(out, {0xED, 0xED, static_cast<uint8_t>(n), value});
        count -= n;
    }
    return out;
}

}  // namespace krovel::test
