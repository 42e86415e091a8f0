// CDocument: the data of a program, shown by one or more views. A document with auto-delete set
// (the default) closes and deletes itself when its last view goes away.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/classlib/cmd_target.h"

class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)
 public:
  CDocument() = default;
  ~CDocument() override;  // leaves its template and its views

  BOOL m_bAutoDelete = TRUE;
  CDocTemplate* m_pDocTemplate = nullptr;

  const std::wstring& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(const wchar_t* title);
  const std::wstring& GetPathName() const { return m_strPathName; }
  virtual void SetPathName(const wchar_t* path);
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  BOOL IsModified() const { return m_bModified; }
  void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

  // The views in the order they were added.
  const std::vector<CView*>& GetViews() const { return m_views; }
  void AddView(CView* view);
  void RemoveView(CView* view);
  void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

  // Overridables.
  virtual void DeleteContents() {}
  virtual BOOL OnNewDocument();                      // DeleteContents, not modified
  virtual BOOL OnOpenDocument(const wchar_t* path);  // DeleteContents; reading is the program's
  virtual void OnCloseDocument();  // destroys the frames of its views, then itself when auto-delete
  virtual BOOL SaveModified();     // true: nothing here is saved through the library
  virtual BOOL CanCloseFrame(CFrameWnd* frame);
  virtual void OnChangedViewList();  // no view left and auto-delete: OnCloseDocument

 private:
  std::vector<CView*> m_views;
  std::wstring m_strTitle;
  std::wstring m_strPathName;
  BOOL m_bModified = FALSE;
};
