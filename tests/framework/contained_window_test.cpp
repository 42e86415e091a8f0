// CContainedWindow: creation inside a container, the zoomable point font, its share of the
// settings record, zoom tables, and the object going with its window.
#include <gtest/gtest.h>

#include "tests/framework/framework_test_app.h"
#include "tests/framework/test_classes.h"

using namespace framework_test;

namespace {

LOGFONTW LogFontOf(HFONT font) {
  LOGFONTW lf{};
  GetObjectW(font, sizeof lf, &lf);
  return lf;
}

// The height a point font of `tenths` tenths of a point gets on the screen.
LONG PointHeight(int tenths) {
  CFont f;
  f.CreatePointFont(tenths, L"Arial");
  return LogFontOf(f).lfHeight;
}

class framework_contained_window : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSettings();
    Log().clear();
    RecordingContainer::windowsToCreate = 2;
    RecordingContainer::slotsShownInMode0 = 0b11;
    model = new RecordingModel;
    frame = CreateFrame(model);
    ASSERT_NE(frame, nullptr);
    container = static_cast<RecordingContainer*>(frame->m_pView);
    w = container->Window(0);
  }
  void TearDown() override {
    DestroyFrame(frame, model);
    ClearSettings();
  }
  RecordingModel* model = nullptr;
  RecordingFrame* frame = nullptr;
  RecordingContainer* container = nullptr;
  RecordingWindow* w = nullptr;
};

}  // namespace

TEST_F(framework_contained_window, creation_takes_container_frame_and_model_from_the_parent) {
  EXPECT_EQ(w->GetContainer(), container);
  EXPECT_EQ(w->GetFrame(), frame);
  auto* extra = new RecordingWindow;
  CRect r(0, 0, 5, 5);
  EXPECT_TRUE(extra->Create(nullptr, nullptr, WS_CHILD, r, container, 300));
  EXPECT_EQ(extra->GetModel(), model);  // the container has had its initial update
  extra->DestroyWindow();
  // Only a container can be the parent.
  RecordingWindow orphan;
  EXPECT_FALSE(orphan.Create(nullptr, nullptr, WS_CHILD, r, frame, 301));
  EXPECT_EQ(orphan.m_hWnd, nullptr);
}

TEST_F(framework_contained_window, set_font_makes_a_point_font_and_follows_with_the_zoom) {
  w->SetFont(100, L"Arial");
  ASSERT_NE(w->GetCurrentFont(), nullptr);
  EXPECT_EQ(w->GetZoomer().GetIndex(), 1);
  LOGFONTW lf = LogFontOf(*w->GetCurrentFont());
  EXPECT_STREQ(lf.lfFaceName, L"Arial");
  EXPECT_EQ(lf.lfHeight, PointHeight(100));

  HFONT before = *w->GetCurrentFont();
  EXPECT_FALSE(w->SetZoomIndex(1));  // already there: the font stays
  EXPECT_EQ(static_cast<HFONT>(*w->GetCurrentFont()), before);

  EXPECT_TRUE(w->SetZoomIndex(3));
  lf = LogFontOf(*w->GetCurrentFont());
  EXPECT_EQ(lf.lfHeight, PointHeight(140));
  EXPECT_STREQ(lf.lfFaceName, L"Arial");

  // A size between two entries: the font keeps it, the zoom index moves to the nearest entry
  // (the lower one on a tie), and the next zoom step starts from there.
  w->SetFont(90, L"Arial");
  EXPECT_EQ(w->GetZoomer().GetIndex(), 0);
  EXPECT_EQ(LogFontOf(*w->GetCurrentFont()).lfHeight, PointHeight(90));
  EXPECT_TRUE(w->SetZoomIndex(1));
  EXPECT_EQ(LogFontOf(*w->GetCurrentFont()).lfHeight, PointHeight(100));
}

TEST_F(framework_contained_window, state_is_the_zoom_size_and_the_face_name) {
  w->SetFont(120, L"Courier New");
  {
    SettingsStream s;
    w->SaveState(s);
    container->Window(1)->SaveState(s);  // no font: an empty face name
  }
  EXPECT_EQ(ReadRawNumber(L"1"), 120);
  EXPECT_EQ(ReadRawNumber(L"2"), 12);
  EXPECT_EQ(ReadRawText(L"3"), L"Courier New");
  EXPECT_EQ(ReadRawNumber(L"4"), 80);
  EXPECT_EQ(ReadRawNumber(L"5"), 0);
  EXPECT_EQ(ReadRawNumber(L"0"), 5);

  RecordingWindow* other = container->Window(1);
  {
    SettingsStream s;
    other->LoadState(s);
    other->LoadState(s);  // the empty face name still makes a font
  }
  ASSERT_NE(other->GetCurrentFont(), nullptr);
  EXPECT_EQ(other->GetZoomer().GetIndex(), 0);
  {
    SettingsStream s;
    other->LoadState(s);
  }
  EXPECT_EQ(other->GetZoomer().GetIndex(), 2);
  EXPECT_STREQ(LogFontOf(*other->GetCurrentFont()).lfFaceName, L"Courier New");
}

TEST_F(framework_contained_window, zoom_levels_rebuild_the_font_of_a_window_that_has_one) {
  const int sizes[] = {60, 90, 200};
  w->SetFont(100, L"Arial");
  HFONT before = *w->GetCurrentFont();
  w->SetZoomLevels(3, sizes);  // the window does not answer WM_GETFONT: its font stays
  EXPECT_EQ(w->GetZoomer().GetCount(), 3);
  EXPECT_EQ(w->GetZoomer().GetValue(2), 200);
  EXPECT_EQ(static_cast<HFONT>(*w->GetCurrentFont()), before);

  // A contained static control answers WM_GETFONT with the font it was given.
  auto* label = new RecordingWindow;
  CRect r(0, 0, 50, 20);
  ASSERT_TRUE(label->Create(L"STATIC", L"", WS_CHILD, r, container, 310));
  CFont shown;
  shown.CreatePointFont(100, L"Courier New");
  label->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(shown)), 0);
  label->SetZoomIndex(2);  // 120 of the default table
  label->SetZoomLevels(3, sizes);
  ASSERT_NE(label->GetCurrentFont(), nullptr);
  EXPECT_STREQ(LogFontOf(*label->GetCurrentFont()).lfFaceName, L"Courier New");
  EXPECT_EQ(label->GetZoomer().GetIndex(), 1);  // 120 is nearest to 90 of the new table
  label->DestroyWindow();
}

TEST_F(framework_contained_window, the_object_goes_with_its_window) {
  const int before = RecordingWindow::destroyed;
  auto* extra = new RecordingWindow;
  CRect r(0, 0, 5, 5);
  ASSERT_TRUE(extra->Create(nullptr, nullptr, WS_CHILD, r, container, 320));
  extra->SetFont(100, L"Arial");
  extra->DestroyWindow();
  EXPECT_EQ(RecordingWindow::destroyed, before + 1);
}
