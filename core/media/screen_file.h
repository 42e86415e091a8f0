// SCR screen dumps: 6912 bytes, the pixel bytes and attributes as they lie in screen memory.
#pragma once

#include <string>

namespace krovel {

class CSpectrumMachine;

constexpr size_t kScreenFileSize = 6912;

// Reads up to 6912 bytes of path into the shown screen bank. Nothing else changes; the rows that
// changed are drawn at the next render. A file that cannot be opened gets the message "Could not
// load file" with its path (false).
bool LoadScreenFile(CSpectrumMachine& machine, const std::wstring& path);

}  // namespace krovel
