// CSetupDoc: the document of setup's single-document template; it has no content of its own.
#pragma once

#include "platform/classlib/document.h"

class CSetupDoc : public CDocument {
  DECLARE_DYNCREATE(CSetupDoc)
 public:
  CSetupDoc() = default;
};
