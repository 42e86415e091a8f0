// Texts of the library itself, string resources, and the conversion between the wide strings of
// the library and the 8-bit strings of the desktop code page (the installer keeps its texts 8-bit).
#pragma once

#include <windows.h>

#include <string>

inline constexpr const wchar_t* kTextOutOfMemory = L"Out of memory.";
inline constexpr const wchar_t* kTextInternalFailure = L"Internal application error.";
inline constexpr const wchar_t* kTextMaxChars = L"Please enter no more than %d characters.";
inline constexpr const wchar_t* kTextParseInt = L"Please enter an integer.";

// String resource `id` of the resource module; false (and `out` emptied) when there is none.
bool AfxLoadString(UINT id, std::wstring& out);
// String resource `id`, or an empty string.
std::wstring AfxLoadString(UINT id);
// The same in the desktop code page.
std::string AfxLoadStringA(UINT id);

// printf-style formatting into a wide string; %s and %ls both take a wide string.
std::wstring AfxFormat(const wchar_t* format, ...);

// Desktop code page (CP_ACP) <-> UTF-16.
std::wstring AfxWideFromAnsi(const std::string& text);
std::string AfxAnsiFromWide(const std::wstring& text);
