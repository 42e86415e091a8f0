// CContainedWindow: a child window of a CWindowContainer with a zoomable point font. Its keys go
// to the container, which decides for all its windows; the object deletes itself with its window.
#pragma once

#include <windows.h>

#include <memory>

#include "framework/zoomer.h"
#include "platform/classlib/gdi.h"
#include "platform/classlib/wnd.h"

class SettingsStream;
class CDocument;
class CAppModel;
class CWindowContainer;

class CContainedWindow : public CWnd {
  DECLARE_DYNCREATE(CContainedWindow)
 public:
  CContainedWindow();
  ~CContainedWindow() override;

  // ---- Virtual operations -------------------------------------------------------------------
  // One number (font size, tenths of a point) and one text (face name), then SetFont.
  virtual void LoadState(SettingsStream& stream);
  // The current zoom size and the current font's face name (empty without a font).
  virtual void SaveState(SettingsStream& stream);
  // Gives up (TRUE) or rebuilds (FALSE) what the window can do without while suspended.
  virtual void Suspend(BOOL release);
  // A key routed to this window as the container's active window; nonzero when handled.
  virtual BOOL HandleKey(BOOL isChar, UINT key, UINT repeat, UINT flags);

  // ---- Operations ---------------------------------------------------------------------------
  // The parent must be a CWindowContainer; container, frame and model are taken from it first.
  BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
              CCreateContext* context = nullptr) override;
  using CWnd::SetFont;
  // A new point font of `size` tenths of a point and face `faceName`; the zoom follows the size.
  void SetFont(int size, const wchar_t* faceName);
  // Selects the zoom size nearest to `size`; TRUE when the index changed (the font then follows).
  BOOL SetZoomValue(int size);
  // FALSE when `index` is already current; otherwise selects it, rebuilds the font, TRUE.
  BOOL SetZoomIndex(int index);
  // Rebuilds the font at the current zoom size, keeping its other attributes.
  void ApplyZoom();
  // Replaces the zoom table; a window that answers WM_GETFONT gets its font rebuilt for it.
  void SetZoomLevels(int count, const int* sizes);

  // ---- Attributes ---------------------------------------------------------------------------
  CZoomer& GetZoomer() { return m_zoomer; }
  const CZoomer& GetZoomer() const { return m_zoomer; }
  CFont* GetCurrentFont() const { return m_pFont.get(); }
  CWindowContainer* GetContainer() const { return m_pContainer; }
  CFrameWnd* GetFrame() const { return m_pFrame; }
  CDocument* GetModel() const { return m_pModel; }
  void SetModel(CDocument* model) { m_pModel = model; }
  // The container is going away before this window: stop reporting to it.
  void DetachFromContainer(CWindowContainer* container) {
    if (m_pContainer == container) m_pContainer = nullptr;
  }

  // ---- Overrides ----------------------------------------------------------------------------
  void PostNcDestroy() override;

 protected:
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnChar(UINT key, UINT repeat, UINT flags);

  CDocument* m_pModel = nullptr;
  CWindowContainer* m_pContainer = nullptr;
  CFrameWnd* m_pFrame = nullptr;
  CZoomer m_zoomer;
  std::unique_ptr<CFont> m_pFont;

  DECLARE_MESSAGE_MAP()
};
