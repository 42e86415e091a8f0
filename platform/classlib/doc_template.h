// Document templates: which document, frame and view classes belong together under one resource
// identifier (menu, icon, title string). The single-document template keeps one document and
// reuses it for every new or opened file.
#pragma once

#include <vector>

#include "platform/classlib/cmd_target.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)
 public:
  CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
               const CRuntimeClass* viewClass);

  UINT m_nIDResource;
  const CRuntimeClass* m_pDocClass;
  const CRuntimeClass* m_pFrameClass;
  const CRuntimeClass* m_pViewClass;

  // path null: a new document. Returns the document, or null when it, its frame or its view
  // could not be made or the document refused the file.
  virtual CDocument* OpenDocumentFile(const wchar_t* path, BOOL makeVisible = TRUE) = 0;
  virtual std::vector<CDocument*> GetDocuments() const = 0;
  virtual void AddDocument(CDocument* doc);
  virtual void RemoveDocument(CDocument* doc);
  virtual CDocument* CreateNewDocument();
  virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
  virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE);
  virtual void CloseAllDocuments(BOOL endSession);
};

class CSingleDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CSingleDocTemplate)
 public:
  CSingleDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                     const CRuntimeClass* viewClass)
      : CDocTemplate(resourceId, docClass, frameClass, viewClass) {}
  ~CSingleDocTemplate() override;

  CDocument* OpenDocumentFile(const wchar_t* path, BOOL makeVisible = TRUE) override;
  std::vector<CDocument*> GetDocuments() const override;
  void AddDocument(CDocument* doc) override;
  void RemoveDocument(CDocument* doc) override;

  CDocument* m_pOnlyDoc = nullptr;
};
