// CThisApplicationUi: the emulator's main frame. All frame behaviour is the framework's; this
// class ties the framework's hooks to the emulator (its screen window and key strip, the current
// file, failure reports, the single-instance message) and gives the desktop window its size.
#pragma once

#include "framework/app_ui.h"

class CThisApplicationUi : public CAppUI {
    DECLARE_DYNCREATE(CThisApplicationUi)
public:
    CThisApplicationUi() = default;

    // Client size that shows the whole picture and the key strip below the bands.
    static constexpr int kClientWidth = 256;
    static constexpr int kPictureAndStripHeight = 192 + 72;
    // Resizes the frame so its view area fits the picture and the key strip.
    void FitToPicture();

    CContainedWindow* GetScreenWindow(CWindowContainer* view) override;
    void PlaceKeyStrip(CContainedWindow* screen, int left, int top, int right, int bottom,
                       int screenHeight) override;
    void RememberCurrentFile() override;
    void ReportCheckpoint(int code) override;
    UINT GetInstanceMessage() const override;
    int GetIdleTaskCount() const override;
    int RunIdleTasks(int level, int whenEmpty) override;
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;

protected:
    DECLARE_MESSAGE_MAP()
};
