// CMainFrame: setup's full-screen main window with its own painted caption. It shows the splash
// screen when it is created and runs the wizard when the splash screen has gone; the end of the
// wizard is the end of setup.
#pragma once

#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/gdi.h"
#include "setup/ui/caption_painter.h"

class CMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  CMainFrame() = default;

  CCaptionPainter m_captionPainter;
  CPalette* m_pPalette = nullptr;  // no picture here needs one

  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  // Runs the wizard "Setup" modally, then destroys the main window.
  void RunWizard();

 protected:
  int OnCreate(LPCREATESTRUCTW cs);
  LRESULT OnPaintCaption(WPARAM wParam, LPARAM lParam);
  LRESULT OnStartWizard(WPARAM wParam, LPARAM lParam);
  LRESULT OnShowSplash(WPARAM wParam, LPARAM lParam);
  BOOL OnQueryNewPalette();
  void OnPaletteChanged(CWnd* focus);
  DECLARE_MESSAGE_MAP()

 private:
  void DrawCaption(const struct CaptionPaintRequest& request);
  CFont m_captionFont;
};
