// CTitleButton: the product's name across the top of the setup window, drawn as a large italic
// text in embossed layers of the 3-D colours, blue and navy.
#pragma once

#include "platform/classlib/controls.h"

class CTitleButton : public CButton {
 public:
  BOOL m_bEmbossed = FALSE;

  void DrawItem(LPDRAWITEMSTRUCT dis) override;

 protected:
  void PreSubclassWindow() override;  // becomes owner-drawn
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()
};
