// Command-line parsing: the two ignored switches, and a quoted file name taken whole from the raw
// command line so that blanks inside it survive.
#include "app/spectrum_command_line_info.h"

#include "app/startup_file.h"

CSpectrumCommandLineInfo::CSpectrumCommandLineInfo(const wchar_t* rawCommandLine)
{
    if (rawCommandLine) {
        raw = rawCommandLine;
    } else if (CWinApp* app = AfxGetApp()) {
        raw = app->m_lpCmdLine ? app->m_lpCmdLine : L"";
    }
}

void CSpectrumCommandLineInfo::ParseParam(const wchar_t* param, BOOL flag, BOOL last)
{
    if (flag) {
        const wchar_t first = param[0];
        // Recorded and not passed on; as the last parameter it still completes the parse, so that
        // a file named before it is opened.
        if (first == L'C' || first == L'c') {
            switchCSeen = true;
            ParseLast(last);
            return;
        }
        if (first == L'N' || first == L'n') {
            switchNSeen = true;
            ParseLast(last);
            return;
        }
        CCommandLineInfo::ParseParam(param, flag, last);
        return;
    }
    if (quotedNameFound) {
        return;
    }
    if (param[0] == L'"') {
        std::wstring name;
        if (krovel::app::QuotedNameFromCommandLine(raw, name)) {
            quotedName = name;
            quotedNameFound = true;
            m_nShellCommand = FileOpen;
        }
    }
    CCommandLineInfo::ParseParam(param, flag, last);
}
