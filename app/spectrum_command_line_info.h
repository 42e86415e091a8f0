// CSpectrumCommandLineInfo: the emulator's command line. One file path, quoted or not; switches
// beginning with C or N are accepted and ignored.
#pragma once

#include <string>

#include "platform/classlib/classlib.h"

class CSpectrumCommandLineInfo : public CCommandLineInfo {
public:
    // rawCommandLine: the command line after the program name (the application's by default).
    explicit CSpectrumCommandLineInfo(const wchar_t* rawCommandLine = nullptr);

    void ParseParam(const wchar_t* param, BOOL flag, BOOL last) override;

    bool switchNSeen = false;
    bool switchCSeen = false;
    bool quotedNameFound = false;
    std::wstring quotedName;

private:
    std::wstring raw;
};
