// The stored sound options.
#include "app/sound_options.h"

#include "platform/classlib/win_app.h"

namespace krovel::app {

namespace {
constexpr const wchar_t* kSection = L"Options";
constexpr const wchar_t* kStereo = L"Stereo";
}  // namespace

StereoMode StereoFromNumber(int value)
{
    switch (value) {
    case 1:
        return StereoMode::ACB;
    case 2:
        return StereoMode::Mono;
    default:
        return StereoMode::ABC;
    }
}

StereoMode ReadStereoSetting()
{
    CWinApp* app = AfxGetApp();
    return StereoFromNumber(app ? static_cast<int>(app->GetProfileInt(kSection, kStereo, 0)) : 0);
}

void WriteStereoSetting(StereoMode mode)
{
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileInt(kSection, kStereo, static_cast<int>(mode));
    }
}

}  // namespace krovel::app
