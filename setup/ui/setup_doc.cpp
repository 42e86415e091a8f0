// CSetupDoc's run-time class record (the template creates it by class).
#include "setup/ui/setup_doc.h"

IMPLEMENT_DYNCREATE(CSetupDoc, CDocument)
