// CSplashDialog: the start-up picture, shown modally at the view's first update and closed by a
// tap on it. It does not run the idle tasks: the emulation waits until it is closed.
#pragma once

#include "platform/classlib/classlib.h"

class CSplashDialog : public CDialog {
public:
    explicit CSplashDialog(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnPictureClicked();

    DECLARE_MESSAGE_MAP()
};
