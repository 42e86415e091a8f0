// The stored sound options.
#include "app/sound_options.h"

#include "app/settings_fields.h"

namespace krovel::app {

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
    return StereoFromNumber(ReadOption(L"Stereo"));
}

void WriteStereoSetting(StereoMode mode)
{
    WriteOption(L"Stereo", static_cast<int>(mode));
}

}  // namespace krovel::app
