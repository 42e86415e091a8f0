// Helpers of the dialog tests: a script of steps run from a thread timer inside whatever modal
// loop is running (so no dialog waits for a person), and a command-state record that keeps what
// an update handler set.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/classlib/classlib.h"

namespace krovel::dialogtest {

// While alive, the dialogs its steps name are kept from the emulator tests' box answerer (which
// would confirm them at once) and left to the steps.
class DialogScript {
public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // Waits for a visible window of this thread titled caption, then runs action on it once.
    DialogScript& Then(const std::wstring& caption, std::function<void(HWND)> action);
    // Steps that have run.
    int Done() const { return current; }
    bool Finished() const { return current == static_cast<int>(steps.size()); }

private:
    struct Step {
        std::wstring caption;
        std::function<void(HWND)> action;
    };
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    static LRESULT CALLBACK Shield(int code, WPARAM wParam, LPARAM lParam);
    void RunDue();
    bool Scripted(HWND window) const;

    std::vector<Step> steps;
    int current = 0;
    bool running = false;
    UINT_PTR timer = 0;
    HHOOK hook = nullptr;
};

// A visible top-level window of this thread with this title, or null.
HWND FindThreadWindow(const std::wstring& caption);

// Clicks a button of a dialog as the user would (BM_CLICK).
void Click(HWND dialog, int id);
// Sets the text of a dialog's control.
void Type(HWND dialog, int id, const wchar_t* text);
// Sends a command to the dialog as Enter or a button would.
void Command(HWND dialog, int id);

// ---- Property sheets ----
// The page the sheet shows now.
HWND PageOf(HWND sheet);
// Turns the sheet to page index (as a tap on its tab does) and gives that page.
HWND ShowPage(HWND sheet, int index);
// Presses a button of the sheet: PSBTN_OK or PSBTN_CANCEL.
void PressSheetButton(HWND sheet, int button);

// Records what an update handler sets.
class RecordingCmdUI : public CCmdUI {
public:
    explicit RecordingCmdUI(UINT id) { m_nID = id; }
    int enabled = -1;
    int checked = -1;
    void Enable(BOOL on) override
    {
        enabled = on ? 1 : 0;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int check) override { checked = check; }
    void SetText(const wchar_t*) override {}
};

// The update state of command id as the frame's routing gives it.
RecordingCmdUI UpdateOf(CWnd* frame, UINT id);

}  // namespace krovel::dialogtest
