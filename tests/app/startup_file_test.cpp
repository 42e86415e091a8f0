// The start-up file: splitting into folder and name, quotes, the raw command line's quoted name,
// and the fall-back to the remembered last file.
#include <gtest/gtest.h>

#include "app/split_path.h"
#include "app/startup_file.h"

using namespace krovel::app;

TEST(startup_file, split_path_cases)
{
    const struct {
        const wchar_t* path;
        int result;
        const wchar_t* folder;
        const wchar_t* name;
    } cases[] = {
        {L"\\My Documents\\Some Game.sna", 1, L"\\My Documents\\", L"Some Game.sna"},
        {L"game.z80", 1, L"\\", L"game.z80"},                 // bare name: root folder
        {L"\\game.z80", 1, L"\\", L"game.z80"},               // only backslash first
        {L"  \\Games\\x.tap \t", 1, L"\\Games\\", L"x.tap"},  // white space dropped at both ends
        {L"Z:\\work\\dir\\", 1, L"Z:\\work\\dir\\", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "path " << testing::PrintToString(std::wstring(c.path)));
        std::wstring folder = L"old", name = L"old";
        EXPECT_EQ(SplitPath(c.path, folder, name), c.result);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(name, c.name);
    }
    std::wstring folder = L"kept", name = L"kept";
    EXPECT_EQ(SplitPath(L"", folder, name), 0);
    EXPECT_EQ(folder, L"kept");
}

TEST(startup_file, quoted_name_comes_from_the_raw_command_line)
{
    std::wstring name;
    ASSERT_TRUE(QuotedNameFromCommandLine(L"\"\\My Games\\Jet Set.sna\"", name));
    EXPECT_EQ(name, L"\\My Games\\Jet Set.sna");
    ASSERT_TRUE(QuotedNameFromCommandLine(L"-n \"a b\\c d.tap\" rest", name));
    EXPECT_EQ(name, L"a b\\c d.tap");
    ASSERT_TRUE(QuotedNameFromCommandLine(L"\"\"", name));
    EXPECT_EQ(name, L"");
    EXPECT_FALSE(QuotedNameFromCommandLine(L"\"unclosed", name));
    EXPECT_FALSE(QuotedNameFromCommandLine(L"plain.sna", name));
}

TEST(startup_file, choice_from_command_line_or_last_file)
{
    const struct {
        const char* what;
        CommandLineFile given;
        const wchar_t* lastFile;
        bool ok;
        const wchar_t* folder;
        const wchar_t* name;
    } cases[] = {
        {"quoted path with spaces",
         {true, true, L"\\My Docs\\Jet Set Willy.z80", L"\\My"},
         L"\\old\\x.sna",
         true,
         L"\\My Docs\\",
         L"Jet Set Willy.z80"},
        {"bare name", {true, false, L"", L"manic.sna"}, L"", true, L"\\", L"manic.sna"},
        {"file name keeping its quotes", {true, false, L"", L"\"\\a\\b.tap\""}, L"", true, L"\\a\\", L"b.tap"},
        {"empty quotes", {true, true, L"", L"\"\""}, L"\\old\\x.sna", false, L"", L""},
        {"no file: last file", {false, false, L"", L""}, L"\\Games\\last.z80", true, L"\\Games\\", L"last.z80"},
        {"no file, no last file", {false, false, L"", L""}, L"", true, L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring folder, name;
        EXPECT_EQ(ChooseStartupFile(c.given, c.lastFile, folder, name), c.ok);
        if (c.ok) {
            EXPECT_EQ(folder, c.folder);
            EXPECT_EQ(name, c.name);
        }
    }
}
