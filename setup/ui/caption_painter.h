// CCaptionPainter: draws a window's caption itself. It keeps one picture of the caption for the
// active and one for the inactive state; the window draws them when asked with the painter's
// message (see CaptionPaintRequest) and the painter copies them onto the caption.
#pragma once

#include <windows.h>

#include "setup/ui/subclass_wnd.h"

// lParam of the painter's message: draw the caption into `dc` (width x height, active or not).
// The message with both parameters 0 says the system's colours or fonts changed.
struct CaptionPaintRequest {
  int width;
  int height;
  HDC dc;
  BOOL active;
};

class CCaptionPainter : public CSubclassWnd {
 public:
  CCaptionPainter() = default;
  ~CCaptionPainter() override;

  // Hooks `hwnd`; the caption pictures are requested with message `paintMessage`.
  BOOL Install(HWND hwnd, UINT paintMessage);
  // Discards the pictures and redraws the caption.
  void Invalidate();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The caption in window coordinates.
  RECT CaptionRect() const;
  void PaintCaption();
  void DiscardPictures();
  LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcPaint(HRGN region);
  LRESULT OnNcActivate(BOOL active);
  // Runs the default handling with the window's visible bit cleared, so the system draws no caption.
  LRESULT DefaultHidden(UINT message, WPARAM wParam, LPARAM lParam);

  HBITMAP m_active = nullptr;
  HBITMAP m_inactive = nullptr;
  SIZE m_size{0, 0};            // of the cached pictures; {0, 0}: forgotten
  int m_lastActive = -1;        // -1: unknown
  BOOL m_markModified = FALSE;  // "*" after the title of a modified document: never used by setup
  UINT m_paintMessage = 0;
};
