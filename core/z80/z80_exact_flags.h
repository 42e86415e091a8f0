// Flag tables of the exact processor, which keeps F as the chip does (bits 5 and 3 included).
#pragma once

#include <array>
#include <cstdint>

namespace krovel::exact {

constexpr uint8_t kS = 0x80, kZ = 0x40, kY = 0x20, kH = 0x10, kX = 0x08, kP = 0x04, kN = 0x02, kC = 0x01;
constexpr uint8_t kXY = kX | kY;

#if defined(__GNUC__)
[[gnu::always_inline]]
#endif
constexpr bool
EvenParity(uint32_t v) {
    v &= 0xFF;
    v ^= v >> 4;
    v ^= v >> 2;
    v ^= v >> 1;
    return (v & 1) == 0;
}

// S, Z, 5 and 3 of a byte; and the same with P/V as its parity.
constexpr std::array<uint8_t, 256> kSZ53 = [] {
    std::array<uint8_t, 256> t{};
    for (int v = 0; v < 256; ++v) t[v] = uint8_t((v & (kS | kXY)) | (v == 0 ? kZ : 0));
    return t;
}();
constexpr std::array<uint8_t, 256> kSZ53P = [] {
    std::array<uint8_t, 256> t{};
    for (int v = 0; v < 256; ++v) t[v] = uint8_t(kSZ53[v] | (EvenParity(uint32_t(v)) ? kP : 0));
    return t;
}();

}  // namespace krovel::exact
