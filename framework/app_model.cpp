// CAppModel: the settings walk over the document's container views, the program-folder path and
// resource-text helpers, and the access functions for the main frame, its view and document.
#include "framework/app_model.h"

#include "framework/app_ui.h"
#include "framework/settings_stream.h"
#include "framework/window_container.h"
#include "platform/classlib/library_text.h"

IMPLEMENT_DYNCREATE(CAppModel, CDocument)

BEGIN_MESSAGE_MAP(CAppModel, CDocument)
END_MESSAGE_MAP()

CAppModel::CAppModel() = default;
CAppModel::~CAppModel() = default;

void CAppModel::LoadState(SettingsStream& stream) {
  // A copy: a view's state may add or remove views while the walk runs.
  const std::vector<CView*> views = GetViews();
  for (CView* view : views)
    if (view && view->IsKindOf(RUNTIME_CLASS(CWindowContainer)))
      static_cast<CWindowContainer*>(view)->LoadState(stream);
}

void CAppModel::SaveState(SettingsStream& stream) {
  const std::vector<CView*> views = GetViews();
  for (CView* view : views)
    if (view && view->IsKindOf(RUNTIME_CLASS(CWindowContainer)))
      static_cast<CWindowContainer*>(view)->SaveState(stream);
}

const std::wstring& CAppModel::GetProgramFilePath(const std::wstring& fileName) {
  wchar_t path[MAX_PATH + 1] = {};
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (n > MAX_PATH) n = MAX_PATH;
  std::wstring program(path, n);
  size_t slash = program.rfind(L'\\');
  m_scratch = slash == std::wstring::npos ? std::wstring() : program.substr(0, slash);
  m_scratch += L'\\';
  m_scratch += fileName;
  return m_scratch;
}

const std::wstring& CAppModel::GetResourceString(UINT id) {
  if (!AfxLoadString(id, m_scratch)) m_scratch = L"@";
  return m_scratch;
}

int CAppModel::ShowErrorMessage(UINT id) {
  const std::wstring text = GetResourceString(id);
  return AfxMessageBox(text.c_str(), MB_ICONHAND, 0);
}

void CAppModel::Serialize(CArchive&) {}

BOOL CAppModel::OnNewDocument() { return CDocument::OnNewDocument() ? TRUE : FALSE; }

BOOL CAppModel::OnOpenDocument(LPCWSTR pathName) { return CDocument::OnOpenDocument(pathName) ? TRUE : FALSE; }

BOOL CAppModel::SaveModified() { return CDocument::SaveModified(); }

CAppUI* GetMainFrame() {
  CWnd* main = AfxGetMainWnd();
  return main && main->IsKindOf(RUNTIME_CLASS(CAppUI)) ? static_cast<CAppUI*>(main) : nullptr;
}

CWindowContainer* GetMainView() {
  CAppUI* frame = GetMainFrame();
  return frame ? frame->m_pView : nullptr;
}

CAppModel* GetActiveModel() {
  CAppUI* frame = GetMainFrame();
  if (!frame) return nullptr;
  CDocument* doc = frame->GetActiveDocument();
  return doc && doc->IsKindOf(RUNTIME_CLASS(CAppModel)) ? static_cast<CAppModel*>(doc) : nullptr;
}
