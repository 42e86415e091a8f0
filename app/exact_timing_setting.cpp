// The stored "Exact timing" setting.
#include "app/exact_timing_setting.h"

#include "app/settings_fields.h"

namespace krovel::app {

bool ReadExactTimingSetting()
{
    return ReadOption(L"ExactTiming") != 0;
}

void WriteExactTimingSetting(bool on)
{
    WriteOption(L"ExactTiming", on ? 1 : 0);
}

}  // namespace krovel::app
