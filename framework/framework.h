// The in-house application framework on the class library: document, main frame, container view,
// contained windows with zoomable fonts, the settings record, and the dialog base with its
// numeric edits.
#pragma once

#include "framework/app_model.h"
#include "framework/app_ui.h"
#include "framework/contained_window.h"
#include "framework/dialog_base.h"
#include "framework/numeric_dialog.h"
#include "framework/numeric_edit.h"
#include "framework/settings_stream.h"
#include "framework/window_container.h"
#include "framework/zoomer.h"
