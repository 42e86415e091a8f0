// The SNA snapshot format: a 27-byte register header and the 48 KB of RAM from 0x4000, PC kept on
// the emulated stack. The 128K variant adds PC, the paging byte and the other five or six banks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace krovel {

constexpr size_t kSnaHeaderSize = 27;
constexpr int64_t kSna48KSize = 49179;
constexpr int64_t kSna128KSize = 131103;      // the paged bank is stored once
constexpr int64_t kSna128KLongSize = 147487;  // the paged bank (2 or 5) is stored twice

inline bool IsSna128KSize(int64_t size) { return size == kSna128KSize || size == kSna128KLongSize; }

}  // namespace krovel
