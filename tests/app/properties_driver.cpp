// The Properties sheet run under a dialog script.
#include "tests/app/properties_driver.h"

#include "app/frame_commands.h"
#include "tests/app/dialogs_driver.h"

namespace krovel::dialogtest {

bool DriveProperties(CAppContainer& view, const std::function<void(HWND sheet)>& action)
{
    DialogScript script;
    script.Then(L"Properties", action);
    krovel::app::ShowProperties(view);
    return script.Finished();
}

}  // namespace krovel::dialogtest
