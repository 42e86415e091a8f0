// dialogs_resource.h: identifiers of the dialog resources in dialogs.rc.
#pragma once
