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

BOOL CALLBACK FindMarked(HWND window, LPARAM param)
{
    if (GetPropW(window, kFrameMarkProperty)) {
        *reinterpret_cast<bool*>(param) = true;
        return FALSE;
    }
    return TRUE;
}

bool MarkedWindowExists()
{
    bool found = false;
    EnumWindows(FindMarked, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

UINT RegisterInstanceMessage()
{
    return RegisterWindowMessageW(kInstanceMessageName);
}

HWND FindRunningInstance(UINT message, LRESULT answer)
{
    if (message == 0 || (!FindWindowW(nullptr, kAppTitle) && !MarkedWindowExists())) {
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

namespace krovel::app {

bool HandOverFile(HWND running, const std::wstring& path, ULONG_PTR tag)
{
    if (!running || path.empty()) {
        return false;
    }
    COPYDATASTRUCT data{};
    data.dwData = tag;
    data.cbData = static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(path.c_str());
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 5000,
                               &answer) != 0 &&
           answer != 0;
}

}  // namespace krovel::app
