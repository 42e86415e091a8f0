// Where the processor conformance material written elsewhere lives: $KROVEL_CONFORMANCE_DIR, else
// the folder configured at build time (../shared/conformance beside the repository). Tests that
// need it skip with a message when it is absent.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace krovel::test {

inline std::string ConformanceFile(const std::string& relative) {
    const char* env = std::getenv("KROVEL_CONFORMANCE_DIR");
    const std::filesystem::path dir =
        env && *env ? std::filesystem::path(env) : std::filesystem::path(KROVEL_CONFORMANCE_DIR);
    const std::filesystem::path file = dir / relative;
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? file.string() : std::string();
}

}  // namespace krovel::test
