// Run-time class records: kind-of tests along the base chain and creation by class.
#include <gtest/gtest.h>

#include "platform/classlib/classlib.h"

namespace {

class CShape : public CObject {
  DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
  DECLARE_DYNCREATE(CCircle)
 public:
  int radius = 7;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CRecordView : public CView {
  DECLARE_DYNCREATE(CRecordView)
};
IMPLEMENT_DYNCREATE(CRecordView, CView)

TEST(classlib_runtime_class, kind_of_follows_the_base_chain) {
  CCircle circle;
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CCircle)));
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CShape)));
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(circle.IsKindOf(RUNTIME_CLASS(CWnd)));

  CShape shape;
  EXPECT_FALSE(shape.IsKindOf(RUNTIME_CLASS(CCircle)));

  CRecordView* view = new CRecordView;
  const CObject* asObject = view;
  EXPECT_TRUE(asObject->IsKindOf(RUNTIME_CLASS(CView)));
  EXPECT_TRUE(asObject->IsKindOf(RUNTIME_CLASS(CWnd)));
  EXPECT_TRUE(asObject->IsKindOf(RUNTIME_CLASS(CCmdTarget)));
  EXPECT_FALSE(asObject->IsKindOf(RUNTIME_CLASS(CDocument)));
  EXPECT_FALSE(asObject->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
  EXPECT_STREQ(asObject->GetRuntimeClass()->m_lpszClassName, "CRecordView");
  delete view;  // never had a window
}

TEST(classlib_runtime_class, creation_by_class) {
  CObject* made = RUNTIME_CLASS(CCircle)->CreateObject();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
  EXPECT_EQ(static_cast<CCircle*>(made)->radius, 7);
  delete made;

  // A class without a creation function cannot be made by class.
  EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);

  // The library's own creatable classes.
  CObject* frame = RUNTIME_CLASS(CFrameWnd)->CreateObject();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CWnd)));
  delete frame;
}

TEST(classlib_runtime_class, exceptions_carry_their_class) {
  CFileException file(CFileException::fileNotFound);
  CMemoryException memory;
  CUserException user;
  const CException* all[] = {&file, &memory, &user};
  for (const CException* e : all) EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
  EXPECT_TRUE(file.IsKindOf(RUNTIME_CLASS(CFileException)));
  EXPECT_FALSE(memory.IsKindOf(RUNTIME_CLASS(CFileException)));
  EXPECT_FALSE(user.IsKindOf(RUNTIME_CLASS(CMemoryException)));
}

}  // namespace
