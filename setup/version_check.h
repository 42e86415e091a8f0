// The file version of a DLL and the comparison of dotted version texts, for the check that the
// desktop's common controls are new enough for the wizard.
#pragma once

#include <windows.h>

#include <string>

inline constexpr const char* kRequiredComctlVersion = "4.71";

// The "FileVersion" text of `fileName`'s version resource, in its first listed translation; empty
// when there is none.
std::string GetFileVersionString(const std::string& fileName);

// The decimal numbers in `text`, in order, at most `max` of them; their count.
int ParseVersion(const std::string& text, unsigned* numbers, int max);

// Whether version text `installed` is at least `required`; an empty version never is.
BOOL IsVersionAtLeast(const std::string& installed, const std::string& required);

// Whether the common controls the system loads ("Comctl32.dll") are at least kRequiredComctlVersion.
BOOL IsComctlRecentEnough();
