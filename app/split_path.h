// Splitting a file path into its folder (with the trailing backslash) and its name, the form in
// which the application keeps its current file.
#pragma once

#include <string>

namespace krovel::app {

// 0 for an empty path (folder and name untouched), else 1. White space at both ends is dropped;
// a path without a backslash lies in the root folder "\".
int SplitPath(const std::wstring& path, std::wstring& folder, std::wstring& name);

// The path with one leading and then one trailing double quote removed, if present.
std::wstring StripQuotes(std::wstring path);

}  // namespace krovel::app
