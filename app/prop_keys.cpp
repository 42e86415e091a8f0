// The "Keys" page: ten one-character edits and their defaults.
#include "app/prop_keys.h"

#include "app/dialogs_resource.h"

IMPLEMENT_DYNAMIC(Cpropkeys, CPropertyPage)

BEGIN_MESSAGE_MAP(Cpropkeys, CPropertyPage)
    ON_BN_CLICKED(IDC_SPEED_DEFAULT, OnDefault)
END_MESSAGE_MAP()

Cpropkeys::Cpropkeys(krovel::app::PropertySettings& edited) : CPropertyPage(IDD_PROP_KEYS), values(edited) {}

int Cpropkeys::EditOf(int k)
{
    return k == 9 ? IDC_SPEED_KEY9 : IDC_SPEED_KEY0 + k;
}

wchar_t Cpropkeys::DefaultKey(int k)
{
    return k == 9 ? L'0' : static_cast<wchar_t>(L'1' + k);
}

void Cpropkeys::DoDataExchange(CDataExchange* dx)
{
    for (int k = 0; k < 10; ++k) {
        DDX_Text(dx, EditOf(k), values.speedKeys[k]);
        DDV_MaxChars(dx, values.speedKeys[k], 1);
    }
}

void Cpropkeys::OnDefault()
{
    for (int k = 0; k < 10; ++k) {
        const wchar_t text[2] = {DefaultKey(k), 0};
        SetDlgItemText(EditOf(k), text);
    }
}
