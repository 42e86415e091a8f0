// A small PNG encoder (8-bit RGB, uncompressed deflate blocks) so the Windows test programs can write
// screenshots without an image library for the cross build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace krovel::testbench {

// The PNG file for `width` x `height` pixels given as 0x00RRGGBB, rows top to bottom.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint32_t>& pixels);

bool WriteFileBytes(const std::wstring& path, const std::vector<std::uint8_t>& bytes);

}  // namespace krovel::testbench
