// What a reader gives: the value read from a file, or the error that kept it from being read, with
// what exactly was wrong where a reader can say (without the file's name, which the caller adds).
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "core/media/file_error.h"

namespace krovel {

template <typename T>
struct Parsed {
    T value{};
    std::optional<FileError> error;
    std::string detail;  // "block 4 (id 11) at offset 1234 is cut short"; may be empty

    bool ok() const { return !error.has_value(); }
    static Parsed Fail(FileError e, std::string why = "") {
        Parsed p;
        p.error = e;
        p.detail = std::move(why);
        return p;
    }
};

}  // namespace krovel
