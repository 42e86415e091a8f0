// The wizard "Setup": its three pages in a property sheet in wizard mode, centred over the main
// window and run modally.
#pragma once

#include "platform/classlib/property_sheet.h"

// Runs the wizard over `parent` until it is finished or cancelled; DoModal's result.
INT_PTR RunSetupWizard(CWnd* parent);
