// CSW 1.01 and 2.0.
#include "core/media/tape_formats.h"

namespace krovel {

TapeResult ReadCsw(ByteSpan) { return TapeResult::Fail("CSW files are not read yet"); }

bool DecodeCswPulses(ByteSpan, uint32_t, std::vector<uint32_t>&, std::string& error) {
    error = "not read yet";
    return false;
}

}  // namespace krovel
