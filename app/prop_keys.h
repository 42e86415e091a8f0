// Cpropkeys: the "Keys" page of the Properties sheet: the ten speed keys of the on-screen key
// strip's lower row, one character each.
#pragma once

#include <string>

#include "app/property_settings.h"
#include "platform/classlib/classlib.h"

class Cpropkeys : public CPropertyPage {
    DECLARE_DYNAMIC(Cpropkeys)
public:
    // The page edits values' speed keys (SpeedKey0 .. SpeedKey9); values outlives the page.
    explicit Cpropkeys(krovel::app::PropertySettings& values);

    krovel::app::PropertySettings& values;

    // The edit of speed key k: 1033 + k for k = 0..8, 1042 for k = 9 (under the labels "1".."9", "0").
    static int EditOf(int k);
    // The key's character when the edit is empty: '1' + k, and '0' for k = 9.
    static wchar_t DefaultKey(int k);

    void DoDataExchange(CDataExchange* dx) override;

protected:
    void OnDefault();

    DECLARE_MESSAGE_MAP()
};
