// What a reader gives: the value read from a file, or the error that kept it from being read.
#pragma once

#include <optional>
#include <utility>

#include "core/media/file_error.h"

namespace krovel {

template <typename T>
struct Parsed {
    T value{};
    std::optional<FileError> error;

    bool ok() const { return !error.has_value(); }
    static Parsed Fail(FileError e) {
        Parsed p;
        p.error = e;
        return p;
    }
};

}  // namespace krovel
