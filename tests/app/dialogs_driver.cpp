// The dialog tests' script runner and command-state record.
#include "tests/app/dialogs_driver.h"

#include <prsht.h>

namespace krovel::dialogtest {

namespace {
thread_local DialogScript* g_script = nullptr;
constexpr UINT kTickMs = 15;

struct Search {
    const std::wstring* caption;
    HWND found;
};

BOOL CALLBACK Visit(HWND hwnd, LPARAM param)
{
    auto* search = reinterpret_cast<Search*>(param);
    if (!IsWindowVisible(hwnd)) {
        return TRUE;
    }
    wchar_t title[256] = {};
    GetWindowTextW(hwnd, title, 256);
    if (*search->caption == title) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}
}  // namespace

HWND FindThreadWindow(const std::wstring& caption)
{
    Search search{&caption, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), Visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

DialogScript::DialogScript()
{
    g_script = this;
    timer = SetTimer(nullptr, 0, kTickMs, Tick);
    // Installed after the answerer's hook, so it is asked first.
    hook = SetWindowsHookExW(WH_CBT, Shield, nullptr, GetCurrentThreadId());
}

DialogScript::~DialogScript()
{
    if (hook) {
        UnhookWindowsHookEx(hook);
    }
    if (timer) {
        KillTimer(nullptr, timer);
    }
    if (g_script == this) {
        g_script = nullptr;
    }
}

DialogScript& DialogScript::Then(const std::wstring& caption, std::function<void(HWND)> action)
{
    steps.push_back({caption, std::move(action)});
    return *this;
}

void CALLBACK DialogScript::Tick(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_script) {
        g_script->RunDue();
    }
}

bool DialogScript::Scripted(HWND window) const
{
    if (Finished()) {
        return false;
    }
    // Message boxes (their text is control 0xFFFF) and the start-up picture stay the answerer's;
    // other dialogs may not have their final title yet when they are activated.
    if (!GetDlgItem(window, 0xFFFF) && !GetDlgItem(window, 1032)) {
        return true;
    }
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    for (const Step& step : steps) {
        if (step.caption == title) {
            return true;
        }
    }
    return false;
}

LRESULT CALLBACK DialogScript::Shield(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && g_script && g_script->Scripted(reinterpret_cast<HWND>(wParam))) {
        return 0;  // not handed on: the answerer never sees it
    }
    return CallNextHookEx(g_script ? g_script->hook : nullptr, code, wParam, lParam);
}

void DialogScript::RunDue()
{
    // A step may run a modal loop of its own, whose timer ticks come back here.
    if (running || Finished()) {
        return;
    }
    HWND window = FindThreadWindow(steps[current].caption);
    if (!window) {
        return;
    }
    running = true;
    const int index = current++;
    steps[index].action(window);
    running = false;
}

void Click(HWND dialog, int id)
{
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

void Type(HWND dialog, int id, const wchar_t* text)
{
    SetDlgItemTextW(dialog, id, text);
}

void Command(HWND dialog, int id)
{
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

HWND PageOf(HWND sheet)
{
    return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

HWND ShowPage(HWND sheet, int index)
{
    SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
    return PageOf(sheet);
}

void PressSheetButton(HWND sheet, int button)
{
    SendMessageW(sheet, PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0);
}

RecordingCmdUI UpdateOf(CWnd* frame, UINT id)
{
    RecordingCmdUI ui(id);
    frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui;
}

}  // namespace krovel::dialogtest
