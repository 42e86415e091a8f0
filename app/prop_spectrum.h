// CPropSpectrum: the "Spectrum" page of the Properties sheet: the machine model, the screen
// stretch, sound, real-speed pacing, exact timing and instant tape loading.
#pragma once

#include "app/property_settings.h"
#include "platform/classlib/classlib.h"

class CPropSpectrum : public CPropertyPage {
    DECLARE_DYNAMIC(CPropSpectrum)
public:
    // The page edits values' "Spectrum" part; values outlives the page.
    explicit CPropSpectrum(krovel::app::PropertySettings& values);

    krovel::app::PropertySettings& values;
    bool noSoundDevice = false;  // says so beside "Sound"

    // The frame's client size below which doubling is offered no more.
    static constexpr int kWiderMinWidth = 512;
    static constexpr int kHigherMinHeight = 384;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;

protected:
    void On48K();
    void On128K();

    DECLARE_MESSAGE_MAP()
};
