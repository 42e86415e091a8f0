// The "Spectrum" page: model radio buttons read on OK, stretch and sound check boxes exchanged,
// the stretch choices that do not fit the main window disabled.
#include "app/prop_spectrum.h"

#include "app/dialogs_resource.h"
#include "framework/desktop_layout.h"

IMPLEMENT_DYNAMIC(CPropSpectrum, CPropertyPage)

BEGIN_MESSAGE_MAP(CPropSpectrum, CPropertyPage)
    ON_BN_CLICKED(IDC_MODEL_48K, On48K)
    ON_BN_CLICKED(IDC_MODEL_128K, On128K)
END_MESSAGE_MAP()

CPropSpectrum::CPropSpectrum(krovel::app::PropertySettings& edited) : CPropertyPage(IDD_PROP_SPECTRUM), values(edited)
{
}

void CPropSpectrum::DoDataExchange(CDataExchange* dx)
{
    DDX_Check(dx, IDC_HIGHER, values.higher);
    DDX_Check(dx, IDC_WIDER, values.wider);
    DDX_Check(dx, IDC_SOUND, values.sound);
    DDX_Check(dx, IDC_REAL_SPEED, values.realSpeed);
    DDX_Check(dx, IDC_EXACT_TIMING, values.exactTiming);
    DDX_Check(dx, IDC_INSTANT_LOAD, values.instantLoad);
    DDX_Radio(dx, IDC_STEREO_ABC, values.stereo);
}

BOOL CPropSpectrum::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    const int selected = values.is48K ? IDC_MODEL_48K : IDC_MODEL_128K;
    CheckRadioButton(IDC_MODEL_48K, IDC_MODEL_128K, selected);
    if (CWnd* why = GetDlgItem(IDC_NO_SOUND_DEVICE)) {
        why->ShowWindow(noSoundDevice ? SW_SHOW : SW_HIDE);
    }
    // A desktop scales the picture to fit whatever the stretch: nothing to disable there.
    CWnd* main = framework::DesktopLayout() ? nullptr : AfxGetMainWnd();
    if (main) {
        CRect client;
        main->GetClientRect(&client);
        if (client.Width() < kWiderMinWidth) {
            if (CWnd* box = GetDlgItem(IDC_WIDER)) {
                box->EnableWindow(FALSE);
            }
        }
        if (client.Height() < kHigherMinHeight) {
            if (CWnd* box = GetDlgItem(IDC_HIGHER)) {
                box->EnableWindow(FALSE);
            }
        }
    }
    if (CWnd* radio = GetDlgItem(selected)) {
        radio->SetFocus();
    }
    return FALSE;
}

void CPropSpectrum::On48K()
{
    CheckRadioButton(IDC_MODEL_48K, IDC_MODEL_128K, IDC_MODEL_48K);
}

void CPropSpectrum::On128K()
{
    CheckRadioButton(IDC_MODEL_48K, IDC_MODEL_128K, IDC_MODEL_128K);
}

void CPropSpectrum::OnOK()
{
    values.is48K = GetCheckedRadioButton(IDC_MODEL_48K, IDC_MODEL_128K) == IDC_MODEL_48K ? 1 : 0;
}
