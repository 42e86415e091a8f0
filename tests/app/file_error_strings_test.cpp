// The view's error boxes for files: each error the view shows has its string resource, worded as
// the core words it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/file_error_strings.h"

namespace {

std::wstring ResourceText(int id)
{
    wchar_t buffer[256] = {};
    const int n = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id), buffer, 256);
    return std::wstring(buffer, static_cast<size_t>(n > 0 ? n : 0));
}

}  // namespace

TEST(file_error_strings, view_errors_have_their_resources)
{
    struct Case {
        krovel::FileError error;
        int stringId;
        const wchar_t* text;
    };
    const Case cases[] = {
        {krovel::FileError::Tape, 61210, L"Could not load tape."},
        {krovel::FileError::Recording, 61211, L"Could not load recording."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(krovel::app::FileErrorStringId(c.error), c.stringId);
        EXPECT_EQ(ResourceText(c.stringId), c.text);
        EXPECT_EQ(std::wstring(krovel::DefaultFileErrorText(c.error).title), c.text);
    }
}

TEST(file_error_strings, snapshot_errors_are_worded_by_the_core)
{
    for (krovel::FileError e : {krovel::FileError::CannotOpen, krovel::FileError::NotZ80, krovel::FileError::Needs128K})
        EXPECT_EQ(krovel::app::FileErrorStringId(e), 0);
}
