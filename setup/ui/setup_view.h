// CSetupView: the full-screen background of setup: a blue gradient with the product's title
// button, the maker's web address as a link, and the version. Creating it checks the common
// controls and may end setup there.
#pragma once

#include <string>

#include "platform/classlib/view.h"
#include "setup/ui/title_button.h"

class CSetupView : public CView {
  DECLARE_DYNCREATE(CSetupView)
 public:
  CSetupView() = default;

  CTitleButton m_titleButton;
  CRect m_linkRect;
  BOOL m_bNotHovered = TRUE;

  void OnDraw(CDC* dc) override;

 protected:
  int OnCreate(LPCREATESTRUCTW cs);
  void OnDestroy();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }  // OnDraw covers the whole client area
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()
};
