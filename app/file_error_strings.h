// The string resources of the file errors the view shows in its own box (a tape or a recording that
// cannot be opened). The other errors are worded by the core and shown through the machine owner.
#pragma once

#include "app/resource.h"
#include "core/media/file_error.h"

namespace krovel::app {

// The string resource for error; 0 when the application has none for it.
constexpr int FileErrorStringId(FileError error)
{
    switch (error) {
    case FileError::Tape:
        return IDS_TAPE_ERROR;
    case FileError::Recording:
        return IDS_RECORDING_ERROR;
    default:
        return 0;
    }
}

}  // namespace krovel::app
