// Run-time class records: every class declared dynamic names its base, so IsKindOf walks the
// chain, and a class declared dyncreate can be created from its record (the document template does).
#pragma once

class CObject;
class CArchive;  // never defined: documents here are not serialised, the hook only keeps its shape

struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  const CRuntimeClass* m_pBaseClass;
  CObject* (*m_pfnCreateObject)();  // null for classes that cannot be created by class

  // A new object of this class, or null when the class has no creation function.
  CObject* CreateObject() const;
  bool IsDerivedFrom(const CRuntimeClass* base) const;
};

#define RUNTIME_CLASS(cls) (&cls::runtimeClass)

#define DECLARE_DYNAMIC(cls)               \
 public:                                   \
  static const CRuntimeClass runtimeClass; \
  const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(cls) \
  DECLARE_DYNAMIC(cls)         \
  static CObject* CreateObject();

#define IMPLEMENT_RUNTIMECLASS_(cls, base, create)                                          \
  const CRuntimeClass cls::runtimeClass = {#cls, sizeof(cls), &base::runtimeClass, create}; \
  const CRuntimeClass* cls::GetRuntimeClass() const { return &cls::runtimeClass; }

#define IMPLEMENT_DYNAMIC(cls, base) IMPLEMENT_RUNTIMECLASS_(cls, base, nullptr)

#define IMPLEMENT_DYNCREATE(cls, base)             \
  CObject* cls::CreateObject() { return new cls; } \
  IMPLEMENT_RUNTIMECLASS_(cls, base, &cls::CreateObject)

class CObject {
 public:
  static const CRuntimeClass runtimeClass;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject() = default;

  bool IsKindOf(const CRuntimeClass* cls) const;
  virtual void Serialize(CArchive&) {}

 protected:
  CObject() = default;
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
};
