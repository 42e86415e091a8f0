// "Exact timing": the stored setting of the machine's exact processor, kept beside "Real speed"
// outside the settings record (section "Options", value "ExactTiming", default off).
#pragma once

namespace krovel::app {

bool ReadExactTimingSetting();
void WriteExactTimingSetting(bool on);

}  // namespace krovel::app
