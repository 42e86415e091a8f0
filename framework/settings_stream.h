// The sequential settings record: numbered registry values "1", "2", ... in the order of writing,
// read back in the same order, with the count of the last pass in value "0". The frame, the
// document, the view and the contained windows each take their turn in one pass.
#pragma once

#include <windows.h>

#include <string>

class SettingsStream {
 public:
  // Opens (creating it when absent) the key "Settings" under the application's profile key
  // (HKCU\Software\<registry key>\<application name>). Without a key every read gives 0 or an
  // empty text and every write is lost.
  SettingsStream();
  // Opens the key `subkey` under `parent` (which must stay open while the stream is used).
  SettingsStream(HKEY parent, const wchar_t* subkey);
  ~SettingsStream();
  SettingsStream(const SettingsStream&) = delete;
  SettingsStream& operator=(const SettingsStream&) = delete;

  // The first write of a pass removes the whole old record, so a pass leaves exactly its values.
  void WriteNumber(DWORD value);
  // Its length + 1 as a number, then the text; an empty text is the single number 0.
  void WriteText(const std::wstring& text);
  DWORD ReadNumber();
  std::wstring ReadText();
  // Stores the count as value "0" and closes the key; the destructor does it when not done.
  void Close();

  bool HasKey() const { return m_key != nullptr; }
  int GetCount() const { return m_count; }

  static constexpr const wchar_t* kSubkey = L"Settings";

 private:
  void Open(HKEY parent, const wchar_t* subkey);
  void NextName();
  void ClearOnce();

  int m_count = 0;
  std::wstring m_valueName;
  std::wstring m_subkey;
  bool m_cleared = false;
  HKEY m_key = nullptr;
};
