// CAppModel: the settings walk over its container views, the program-folder path, resource
// texts with their "@" fallback, the error box, and the access functions.
#include <gtest/gtest.h>

#include "tests/framework/framework_test_app.h"
#include "tests/framework/test_classes.h"

using namespace framework_test;

namespace {

// A view that is not a container: the walk must skip it.
class PlainView : public CView {};

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring s = path;
  return s.substr(0, s.rfind(L'\\'));
}

}  // namespace

TEST(framework_app_model, state_walk_visits_container_views_in_view_order) {
  ClearSettings();
  Log().clear();
  RecordingModel model;
  model.m_bAutoDelete = FALSE;
  RecordingContainer first, second;
  PlainView plain;
  model.AddView(&first);
  model.AddView(&plain);
  model.AddView(&second);
  {
    SettingsStream s;
    model.SaveState(s);
    model.LoadState(s);
  }
  // Both containers are RecordingContainers; the order is the order they were added in.
  EXPECT_EQ(Log(), (std::vector<std::string>{"model.save", "container.save", "container.save", "model.load",
                                             "container.load", "container.load"}));
  model.RemoveView(&first);
  model.RemoveView(&plain);
  model.RemoveView(&second);
  ClearSettings();
}

TEST(framework_app_model, program_file_path_is_beside_the_program) {
  CAppModel model;
  EXPECT_EQ(model.GetProgramFilePath(L"spectrum.rom"), ProgramFolder() + L"\\spectrum.rom");
  EXPECT_EQ(model.GetProgramFilePath(L""), ProgramFolder() + L"\\");
}

TEST(framework_app_model, resource_strings_fall_back_to_an_at_sign) {
  CAppModel model;
  const std::wstring& text = model.GetResourceString(kStringHello);
  EXPECT_EQ(text, L"Hello from the resources");
  EXPECT_EQ(model.GetResourceString(kStringMissing), L"@");
  // One scratch string serves both operations: an earlier result changes with the next call.
  EXPECT_EQ(&text, &model.GetProgramFilePath(L"x"));
  EXPECT_EQ(text, ProgramFolder() + L"\\x");
}

TEST(framework_app_model, error_message_uses_the_stop_icon) {
  CAppModel model;
  App().boxes.clear();
  EXPECT_EQ(model.ShowErrorMessage(kStringHello), IDOK);
  EXPECT_EQ(model.ShowErrorMessage(kStringMissing), IDOK);
  ASSERT_EQ(App().boxes.size(), 2u);
  EXPECT_EQ(App().boxes[0].text, L"Hello from the resources");
  EXPECT_EQ(App().boxes[0].type, static_cast<UINT>(MB_ICONHAND));
  EXPECT_EQ(App().boxes[1].text, L"@");
}

TEST(framework_app_model, document_hooks_only_pass_on_to_the_library) {
  CAppModel model;
  EXPECT_EQ(model.OnNewDocument(), TRUE);
  EXPECT_EQ(model.SaveModified(), TRUE);
  EXPECT_TRUE(model.IsKindOf(RUNTIME_CLASS(CDocument)));
  CObject* created = RUNTIME_CLASS(CAppModel)->CreateObject();
  ASSERT_NE(created, nullptr);
  EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CAppModel)));
  delete created;
}

TEST(framework_app_model, access_functions_without_a_main_frame_give_null) {
  App().m_pMainWnd = nullptr;
  EXPECT_EQ(GetMainFrame(), nullptr);
  EXPECT_EQ(GetMainView(), nullptr);
  EXPECT_EQ(GetActiveModel(), nullptr);
}
