// CPropCursor: the "Joystick" page of the Properties sheet: Kempston joystick emulation with its
// fire keys, or arrow keys remapped to other keys.
#pragma once

#include <string>

#include "platform/classlib/classlib.h"

class CPropCursor : public CPropertyPage {
    DECLARE_DYNAMIC(CPropCursor)
public:
    CPropCursor();

    int kempston = 0;
    std::wstring up, down, left, right;
    int tab = 0;
    int space = 0;
    int enter = 0;

    // Shows the remapping controls (labels, edits, "Default") and hides the fire-key check
    // boxes, or the other way round.
    void ShowKeyControls(bool show);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;

protected:
    void OnKempston();
    void OnKeys();
    void OnDefault();

    DECLARE_MESSAGE_MAP()
};
