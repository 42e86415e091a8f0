// CPropSpectrum: the "Spectrum" page of the Properties sheet: the machine model, the screen
// stretch, sound, real-speed pacing, exact timing and instant tape loading.
#pragma once

#include "platform/classlib/classlib.h"

class CPropSpectrum : public CPropertyPage {
    DECLARE_DYNAMIC(CPropSpectrum)
public:
    CPropSpectrum();

    int is48K = 0;
    int higher = 0;
    int wider = 0;
    int sound = 0;
    int realSpeed = 1;
    int exactTiming = 0;
    int instantLoad = 1;
    int stereo = 0;              // radio index: ABC, ACB, mono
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
