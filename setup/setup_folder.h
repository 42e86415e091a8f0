// Where setup runs from: the product medium's folder holds everything it installs.
#pragma once

#include <string>

// The path cut after its last backslash (so it ends with one); a single backslash when it has none.
std::string FolderOfPath(const std::string& path);

// The folder of the running program, ending with a backslash.
std::string GetSetupFolder();

// The full path of the running program.
std::string GetSetupProgramPath();
