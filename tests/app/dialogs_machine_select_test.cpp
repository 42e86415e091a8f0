// "Machine Selection" before a file is opened: only for snapshots and tapes, "128K" preselected,
// the model set from the choice on OK and left alone when the dialog is closed.
#include <gtest/gtest.h>

#include "app/machine_select_dialog.h"
#include "core/machine/plain_machine_owner.h"
#include "core/machine/spectrum_machine.h"
#include "tests/app/dialogs_driver.h"

using namespace krovel::dialogtest;

TEST(machine_selection, choosing_48k_sets_the_model)
{
    krovel::PlainMachineOwner owner;
    krovel::CSpectrumMachine machine(owner);
    machine.is48K = 0;
    bool preselected = false;
    DialogScript script;
    script.Then(L"Machine Selection", [&](HWND dialog) {
        preselected = IsDlgButtonChecked(dialog, 1006) == BST_CHECKED && IsDlgButtonChecked(dialog, 1005) == 0;
        Click(dialog, 1005);
        Click(dialog, IDOK);
    });
    krovel::app::ChooseMachineForFile(machine, L"\\Games\\manic.TAP");
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(preselected);
    EXPECT_EQ(machine.is48K, 1);
}

TEST(machine_selection, ok_on_the_preselection_gives_128k_and_closing_keeps_the_model)
{
    krovel::PlainMachineOwner owner;
    krovel::CSpectrumMachine machine(owner);
    machine.is48K = 1;
    {
        DialogScript script;
        script.Then(L"Machine Selection", [](HWND dialog) { Click(dialog, IDOK); });
        krovel::app::ChooseMachineForFile(machine, L"game.z80");
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(machine.is48K, 0);
    }
    {
        machine.is48K = 1;
        DialogScript script;
        script.Then(L"Machine Selection", [](HWND dialog) { SendMessageW(dialog, WM_CLOSE, 0, 0); });
        krovel::app::ChooseMachineForFile(machine, L"game.sna");
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(machine.is48K, 1);
    }
}

TEST(machine_selection, other_files_are_opened_without_asking)
{
    krovel::PlainMachineOwner owner;
    krovel::CSpectrumMachine machine(owner);
    machine.is48K = 1;
    for (const wchar_t* path : {L"picture.scr", L"played.zrc"}) {
        DialogScript script;
        script.Then(L"Machine Selection", [](HWND dialog) { Click(dialog, IDOK); });
        krovel::app::ChooseMachineForFile(machine, path);
        EXPECT_EQ(script.Done(), 0) << path;
        EXPECT_EQ(machine.is48K, 1) << path;
    }
}
