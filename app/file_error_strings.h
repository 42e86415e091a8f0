// The string resources of the error boxes for files the core could not open.
#pragma once

#include <windows.h>

#include "app/resource.h"
#include "core/media/file_dispatch.h"

namespace krovel::app {

constexpr UINT ErrorStringOf(krovel::FileError error) {
    switch (error) {
    case krovel::FileError::Tape:
        return IDS_TAPE_ERROR;  // "Could not load tape."
    case krovel::FileError::Recording:
        return IDS_RECORDING_ERROR;  // "Could not load recording."
    }
    return IDS_TAPE_ERROR;
}

}  // namespace krovel::app
