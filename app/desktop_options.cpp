// The desktop settings in the "Options" section.
#include "app/desktop_options.h"

#include "platform/classlib/win_app.h"

namespace krovel::app {

namespace {
constexpr const wchar_t* kSection = L"Options";
constexpr const wchar_t* kLeft = L"WindowLeft";
constexpr const wchar_t* kTop = L"WindowTop";
constexpr const wchar_t* kWidth = L"WindowWidth";
constexpr const wchar_t* kHeight = L"WindowHeight";
constexpr const wchar_t* kMaximized = L"WindowMaximized";
constexpr const wchar_t* kKeyStrip = L"KeyStrip";
constexpr int kMissing = 0x7FFFFFFF;
constexpr int kMinSize = 100;  // anything smaller is junk, not a window the user made
constexpr int kMaxSize = 32767;

// A stored DWORD read back as a signed number (positions left of the primary screen are negative).
int ReadNumber(CWinApp* app, const wchar_t* entry)
{
    return static_cast<int>(app->GetProfileInt(kSection, entry, kMissing));
}
}  // namespace

WindowPlacementSetting ReadWindowPlacement()
{
    WindowPlacementSetting placement;
    CWinApp* app = AfxGetApp();
    if (!app) {
        return placement;
    }
    const int left = ReadNumber(app, kLeft);
    const int top = ReadNumber(app, kTop);
    const int width = ReadNumber(app, kWidth);
    const int height = ReadNumber(app, kHeight);
    if (left == kMissing || top == kMissing || width < kMinSize || height < kMinSize || width > kMaxSize ||
        height > kMaxSize || left < -kMaxSize || left > kMaxSize || top < -kMaxSize || top > kMaxSize) {
        return placement;
    }
    placement.valid = true;
    placement.normal = RECT{left, top, left + width, top + height};
    placement.maximized = ReadNumber(app, kMaximized) == 1;
    return placement;
}

void WriteWindowPlacement(const WindowPlacementSetting& placement)
{
    CWinApp* app = AfxGetApp();
    if (!app || !placement.valid) {
        return;
    }
    const RECT& r = placement.normal;
    app->WriteProfileInt(kSection, kLeft, r.left);
    app->WriteProfileInt(kSection, kTop, r.top);
    app->WriteProfileInt(kSection, kWidth, r.right - r.left);
    app->WriteProfileInt(kSection, kHeight, r.bottom - r.top);
    app->WriteProfileInt(kSection, kMaximized, placement.maximized ? 1 : 0);
}

bool ReadKeyStripShown()
{
    CWinApp* app = AfxGetApp();
    return app && app->GetProfileInt(kSection, kKeyStrip, 0) == 1;
}

void WriteKeyStripShown(bool shown)
{
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileInt(kSection, kKeyStrip, shown ? 1 : 0);
    }
}

}  // namespace krovel::app
