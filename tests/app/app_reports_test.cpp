// The application's reports: the memory message of ReportCheckpoint, the caption of its message
// boxes, and the report of an exception that escapes a window procedure (exit code 3).
#include <gtest/gtest.h>

#include "app/spectrum_app.h"
#include "tests/app/app_test_support.h"

using krovel::apptest::BoxAnswerer;

namespace {
UINT g_exitCode = 0;
int g_exits = 0;
}  // namespace

TEST(app_reports, checkpoint_below_1999_tells_the_user)
{
    CSpectrumApp app;
    BoxAnswerer answerer;
    app.ReportCheckpoint(1999);
    EXPECT_TRUE(answerer.boxes.empty());
    EXPECT_EQ(app.checkpointCode, 1999);
    app.ReportCheckpoint(1998);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, L"Spectrum");
    EXPECT_EQ(answerer.boxes[0].text,
              L"Sorry, not enough program memory available.\nPlease consult your manual on how to make more "
              L"memory available.");
    EXPECT_EQ(answerer.boxes[0].icon, 0u);  // no icon
    EXPECT_EQ(app.checkpointCode, 1998);
}

TEST(app_reports, escaped_exceptions_are_shown_with_the_checkpoint_and_end_the_program)
{
    CSpectrumApp app;
    app.terminate = [](UINT code) {
        g_exitCode = code;
        ++g_exits;
    };
    BoxAnswerer answerer;
    MSG command{};
    command.message = WM_COMMAND;
    const struct {
        const char* what;
        CException* exception;
        int checkpoint;
        const wchar_t* text;  // null: no box
        UINT icon;
    } cases[] = {
        {"memory, with checkpoint", new CMemoryException, 3014, L"Out of memory. [3014]", MB_ICONWARNING},
        {"memory, no checkpoint", new CMemoryException, 0, L"Out of memory.", MB_ICONWARNING},
        {"other exception", new CException(L"Something broke"), 0, L"Something broke", MB_ICONSTOP},
        {"user exception", new CUserException, 5, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answerer.boxes.clear();
        g_exits = 0;
        app.checkpointCode = c.checkpoint;
        app.ProcessWndProcException(c.exception, &command);
        EXPECT_EQ(g_exits, 1);
        EXPECT_EQ(g_exitCode, 3u);
        if (c.text) {
            ASSERT_EQ(answerer.boxes.size(), 1u);
            EXPECT_EQ(answerer.boxes[0].title, L"Internal application error.");
            EXPECT_EQ(answerer.boxes[0].text, c.text);
            EXPECT_EQ(answerer.boxes[0].icon, c.icon);
        } else {
            EXPECT_TRUE(answerer.boxes.empty());
        }
        delete c.exception;
    }
}

TEST(app_reports, exception_while_painting_does_not_end_the_program)
{
    CSpectrumApp app;
    app.terminate = [](UINT) { ++g_exits; };
    g_exits = 0;
    BoxAnswerer answerer;
    CMemoryException e;
    MSG paint{};
    paint.message = WM_PAINT;
    app.checkpointCode = 3010;
    app.ProcessWndProcException(&e, &paint);
    EXPECT_EQ(g_exits, 0);
    EXPECT_EQ(app.checkpointCode, 0);
    EXPECT_TRUE(answerer.boxes.empty());
}

TEST(app_reports, description_is_cut_at_127_characters)
{
    const std::wstring longText(300, L'x');
    EXPECT_EQ(InternalErrorText(longText, 0).size(), 127u);
    EXPECT_EQ(InternalErrorText(longText, 12), std::wstring(127, L'x') + L" [12]");
}
