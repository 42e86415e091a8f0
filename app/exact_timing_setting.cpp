// The stored "Exact timing" setting.
#include "app/exact_timing_setting.h"

#include "platform/classlib/win_app.h"

namespace krovel::app {

namespace {
constexpr const wchar_t* kSection = L"Options";
constexpr const wchar_t* kEntry = L"ExactTiming";
}  // namespace

bool ReadExactTimingSetting()
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileInt(kSection, kEntry, 0) != 0 : false;
}

void WriteExactTimingSetting(bool on)
{
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileInt(kSection, kEntry, on ? 1 : 0);
    }
}

}  // namespace krovel::app
