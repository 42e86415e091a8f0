// The command line as the class library splits it and CSpectrumCommandLineInfo takes it: a
// quoted path keeps its blanks, bare names and switches, and the empty pair of quotes.
#include <gtest/gtest.h>

#include "app/spectrum_app.h"
#include "app/spectrum_command_line_info.h"

// Each row of a table gives a raw command line and the state it must leave behind. The row's text
// goes into a new application object, whose ParseCommandLine splits it and feeds the pieces to a
// new info object, and the info's fields are then compared with the row.
TEST(command_line, parameters_to_shell_command_and_file)
{
    // An empty line asks for a new file, while a bare pair of quotes asks to open one with an
    // empty name, so the quoted flag alone tells them apart. In the last row the quoted name wins
    // over the bare name after it.
    const struct {
        const wchar_t* raw;
        int shell;
        bool quoted;
        const wchar_t* quotedName;
        const wchar_t* fileName;
        bool switchN, switchC;
    } cases[] = {
        {L"\"Z:\\My Games\\Jet Set Willy.z80\"", CCommandLineInfo::FileOpen, true, L"Z:\\My Games\\Jet Set Willy.z80",
         L"Z:\\My Games\\Jet Set Willy.z80", false, false},
        {L"manic.sna", CCommandLineInfo::FileOpen, false, L"", L"manic.sna", false, false},
        {L"", CCommandLineInfo::FileNew, false, L"", L"", false, false},
        {L"-n /c", CCommandLineInfo::FileNew, false, L"", L"", true, true},
        {L"-Nothing game.tap", CCommandLineInfo::FileOpen, false, L"", L"game.tap", true, false},
        {L"game.tap -c", CCommandLineInfo::FileOpen, false, L"", L"game.tap", false, true},
        {L"\"\"", CCommandLineInfo::FileOpen, true, L"", L"", false, false},
        {L"\"a b.sna\" other.sna", CCommandLineInfo::FileOpen, true, L"a b.sna", L"a b.sna", false, false},
    };
    for (const auto& c : cases) {
        // Names the failing row, since the checks below print only the field.
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.raw)));
        CSpectrumApp app;
        app.m_lpCmdLine = c.raw;
        CSpectrumCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(info.m_nShellCommand, c.shell);
        EXPECT_EQ(info.quotedNameFound, c.quoted);
        EXPECT_EQ(info.quotedName, c.quotedName);
        EXPECT_EQ(info.m_strFileName, c.fileName);
        EXPECT_EQ(info.switchNSeen, c.switchN);
        EXPECT_EQ(info.switchCSeen, c.switchC);
    }
}
