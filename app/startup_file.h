// Which file the emulator opens first: the one named on the command line (quoted or bare), or
// else the file remembered from the last run.
#pragma once

#include <string>

namespace krovel::app {

// The text between the first double quote of the raw command line and the next one; false when
// the command line has no closing quote after its first.
bool QuotedNameFromCommandLine(const std::wstring& raw, std::wstring& name);

// What the command line gave for the start-up file.
struct CommandLineFile {
    bool open = false;         // the shell command is "open"
    bool quotedFound = false;  // quotedName was taken from between double quotes
    std::wstring quotedName;
    std::wstring fileName;  // the class library's file name
};

// Sets folder and name of the start-up file. False only for a command-line file that is empty
// after its quotes are removed; without a command-line file the remembered lastFile (possibly
// empty) is used and the result is true.
bool ChooseStartupFile(const CommandLineFile& given, const std::wstring& lastFile, std::wstring& folder,
                       std::wstring& name);

}  // namespace krovel::app
