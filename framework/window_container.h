// CWindowContainer: the framework's view. It hosts up to eight contained windows, lays them out
// in slots, routes keys, commands, focus and owner-draw messages to them, and passes the settings
// record on to them.
#pragma once

#include <windows.h>

#include "platform/classlib/win_app.h"
#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/geometry.h"
#include "platform/classlib/view.h"

class SettingsStream;
class CAppModel;
class CContainedWindow;

class CWindowContainer : public CView {
  DECLARE_DYNCREATE(CWindowContainer)
 public:
  static constexpr int kMaxWindows = 8;

  CWindowContainer();
  ~CWindowContainer() override;

  // ---- Virtual operations -------------------------------------------------------------------
  // Every listed window, in list order, restores / saves its state.
  virtual void LoadState(SettingsStream& stream);
  virtual void SaveState(SettingsStream& stream);
  // Pauses (TRUE) or resumes (FALSE) whatever the view drives; the frame calls it around
  // hibernation while a modal box is open. Nothing here.
  virtual void SuspendEmulation(BOOL suspend);
  // Where the slots are laid out: here the client rectangle.
  virtual CRect GetLayoutRect();
  virtual CRect GetLayoutRect(int unused);
  // Called by ActivateWindow after the active index changed (or was forced).
  virtual void OnActiveWindowChanged(int index, BOOL force);
  // Marks the slots shown in layout `mode` (SetSlotShown). Nothing here.
  virtual void SelectLayout(int mode);
  // Computes the slot rectangles: here equal columns for the shown slots.
  virtual void ComputeLayout();
  // Creates the contained windows at the end of the container's creation. Nothing here.
  virtual void CreateContainedWindows(CFrameWnd* frame);
  // A key the active window did not handle; its result is the message's result. Returns 0.
  virtual LRESULT OnUnhandledKey(BOOL isChar, UINT key, UINT repeat, UINT flags);

  // ---- Operations ---------------------------------------------------------------------------
  // Creates the window; the parent must be the CAppUI frame, whose m_pView becomes this view.
  BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
              CCreateContext* context = nullptr) override;
  // Appends `w` to the windows list (at most eight; further windows are ignored).
  void AddWindow(CContainedWindow* w);
  // Puts `w` into layout slot `slot` (0 .. 7) and lists it.
  void PlaceWindow(int slot, CContainedWindow* w);
  // Lays the shown slots out, hides the others, and invalidates the container.
  void RepositionWindows();
  void SetLayoutMode(int mode);
  // Makes window `index` the active one and gives it the focus.
  void ActivateWindow(int index, BOOL force);
  int CountShownSlots() const;

  // Routes a key of the container or of a contained window to the active window. False when
  // the key is not routed: the caller then gives its message default processing.
  BOOL RouteKey(BOOL isChar, UINT key, UINT repeat, UINT flags, LRESULT* result);
  // The virtual keys that WM_KEYDOWN routes (the others come again as characters or are unwanted).
  static bool IsRoutedVirtualKey(UINT vk);
  // Forgets a contained window whose window is being destroyed (its entries become empty).
  void DetachWindow(CContainedWindow* w);

  // ---- Attributes ---------------------------------------------------------------------------
  int GetLayoutMode() const { return m_nLayoutMode; }
  int GetSlotCount() const { return m_nSlots; }
  CRect GetSlotRect(int slot) const { return InSlots(slot) ? m_rcSlot[slot] : CRect(); }
  void SetSlotRect(int slot, const RECT& rect) {
    if (InSlots(slot)) m_rcSlot[slot] = rect;
  }
  BOOL IsSlotShown(int slot) const { return InSlots(slot) ? m_bSlotShown[slot] : FALSE; }
  void SetSlotShown(int slot, BOOL shown) {
    if (InSlots(slot)) m_bSlotShown[slot] = shown;
  }
  CContainedWindow* GetSlotWindow(int slot) const { return InSlots(slot) ? m_pSlotWindow[slot] : nullptr; }
  int GetWindowCount() const { return m_nWindows; }
  CContainedWindow* GetListedWindow(int index) const;
  // The listed window at the active index, or null.
  CContainedWindow* GetActiveContained() const { return GetListedWindow(m_nActive); }
  int GetActiveIndex() const { return m_nActive; }
  CFrameWnd* GetFrame() const { return m_pFrame; }
  CDocument* GetModel() const { return m_pModel; }
  LRESULT GetLastItemResult() const { return m_nLastItemResult; }

  // ---- Overrides ----------------------------------------------------------------------------
  BOOL OnCmdMsg(UINT id, int code, void* extra, CmdHandlerInfo* handlerInfo) override;
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  void OnInitialUpdate() override;
  void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  void OnDraw(CDC* dc) override;

 protected:
  static bool InSlots(int slot) { return slot >= 0 && slot < kMaxWindows; }

  void OnSetFocus(CWnd* old);
  void OnSize(UINT type, int cx, int cy);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnChar(UINT key, UINT repeat, UINT flags);
  LRESULT OnOwnerDraw(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnDrawItemMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnMeasureItemMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnCompareItemMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnDeleteItemMessage(WPARAM wParam, LPARAM lParam);

  int m_nLayoutMode = 0;
  int m_nSlots = 0;
  CRect m_rcSlot[kMaxWindows];
  BOOL m_bSlotShown[kMaxWindows] = {};
  CContainedWindow* m_pSlotWindow[kMaxWindows] = {};
  CFrameWnd* m_pFrame = nullptr;
  CDocument* m_pModel = nullptr;
  int m_nWindows = 0;
  CContainedWindow* m_pWindows[kMaxWindows] = {};
  int m_nActive = 0;
  LRESULT m_nLastItemResult = 0;

  DECLARE_MESSAGE_MAP()
};
