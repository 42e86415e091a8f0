// CView: the child window of a frame that shows a document. It is created by its frame from the
// template's creation context, adds itself to the document, gets WM_INITIALUPDATE (OnInitialUpdate)
// before the frame is first shown, and deletes itself when its window is destroyed.
#pragma once

#include "platform/classlib/wnd.h"

class CDocument;

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  CView() = default;
  ~CView() override;  // leaves its document

  CDocument* GetDocument() const { return m_pDocument; }
  CDocument* m_pDocument = nullptr;

  // Overridables.
  virtual void OnInitialUpdate();                                          // OnUpdate(nullptr, 0, nullptr)
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);  // invalidates the view
  virtual void OnDraw(CDC*) {}
  virtual void OnActivateView(BOOL activate, CView* activated, CView* deactivated);

  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  void PostNcDestroy() override;
  // The view first, then its document.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void OnPaint();
  void OnDestroy();
  LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};
