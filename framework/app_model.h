// CAppModel: the framework's document. It hands the settings record to its container views, and
// offers the program-folder path and resource-text helpers; plus the access functions that find
// the main frame, its view and the active document from anywhere in the program.
#pragma once

#include <windows.h>

#include <string>

#include "platform/classlib/document.h"
#include "platform/classlib/win_app.h"

class SettingsStream;
class CAppUI;
class CWindowContainer;

class CAppModel : public CDocument {
  DECLARE_DYNCREATE(CAppModel)
 public:
  CAppModel();
  ~CAppModel() override;

  // ---- Virtual operations -------------------------------------------------------------------
  // Every view of the document that is a CWindowContainer, in view order, restores its state.
  virtual void LoadState(SettingsStream& stream);
  // The same walk, saving.
  virtual void SaveState(SettingsStream& stream);
  // The layout mode a container takes at its initial update. The emulator's document keeps it
  // in its settings; the framework's document has none.
  virtual int GetLayoutMode() const { return 0; }

  // ---- Operations ---------------------------------------------------------------------------
  // The folder of the running program, a backslash and `fileName`. The result lives in a scratch
  // string shared with GetResourceString: it is valid until the next call of either.
  const std::wstring& GetProgramFilePath(const std::wstring& fileName);
  // String resource `id`, or "@" when it cannot be loaded (same scratch string as above).
  const std::wstring& GetResourceString(UINT id);
  // Shows string resource `id` with the stop icon through the library's message box.
  int ShowErrorMessage(UINT id);

  // ---- Overrides ----------------------------------------------------------------------------
  void Serialize(CArchive& archive) override;
  BOOL OnNewDocument() override;
  BOOL OnOpenDocument(LPCWSTR pathName) override;
  BOOL SaveModified() override;

 protected:
  std::wstring m_scratch;

  DECLARE_MESSAGE_MAP()
};

// The application's main window when it is a CAppUI, else null.
CAppUI* GetMainFrame();
// The main frame's view below its bands, or null (also when there is no main frame).
CWindowContainer* GetMainView();
// The document of the main frame's active view when it is a CAppModel, else null.
CAppModel* GetActiveModel();
