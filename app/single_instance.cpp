// Finding a running emulator by asking each top-level window the instance message.
#include "app/single_instance.h"

namespace krovel::app {
namespace {

struct Search {
    UINT message;
    LRESULT answer;
    HWND found;
};

BOOL CALLBACK AskWindow(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<Search*>(param);
    // A hung window must not hang the start-up: give each a short time to answer.
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(window, search->message, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 2000, &answer) &&
        static_cast<LRESULT>(answer) == search->answer) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

UINT RegisterInstanceMessage()
{
    return RegisterWindowMessageW(kInstanceMessageName);
}

HWND FindRunningInstance(UINT message, LRESULT answer)
{
    if (message == 0 || !FindWindowW(nullptr, kAppTitle)) {
        return nullptr;
    }
    Search search{message, answer, nullptr};
    EnumWindows(AskWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void BringForward(HWND window)
{
    SetForegroundWindow(window);
    ShowWindow(window, SW_SHOWNORMAL);
}

}  // namespace krovel::app
