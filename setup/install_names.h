// The names an installation leaves on the desktop: target folder, uninstall entry and its values.
#pragma once

#include <string>

inline constexpr const char* kUninstallRoot = "Software\\Microsoft\\Windows\\CurrentVersion\\UnInstall";
inline constexpr const char* kUninstallSection = "Uninstall";
inline constexpr const char* kUninstallKeyName = "Key";
inline constexpr const char* kUninstallDirectoryName = "Directory";
inline constexpr const char* kUninstallFileName = "uninstall.ini";

// The target folder name of an installation kind: "APP" or the games package.
inline std::string TargetFolderName(const std::string& kind) {
  return kind == "APP" ? "Spectrum Emulator" : "Spectrum Emulator(GAMES)";
}

// The uninstall entry's name for a target folder name.
inline std::string UninstallEntryName(const std::string& folderName) { return "Veltrix " + folderName; }
