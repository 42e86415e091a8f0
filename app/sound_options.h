// The sound options kept beside "RealSpeed" (section "Options"): "Stereo", the placement of the
// sound chip's channels (0 ABC, 1 ACB, 2 mono).
#pragma once

#include "core/machine/sound_format.h"

namespace krovel::app {

// The stored placement; a value that is none of the three reads as ABC.
StereoMode ReadStereoSetting();
void WriteStereoSetting(StereoMode mode);
// The placement for a stored number, ABC for anything else.
StereoMode StereoFromNumber(int value);

}  // namespace krovel::app
