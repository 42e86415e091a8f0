// TZX 1.20.
#include "core/media/tape_formats.h"

namespace krovel {

TapeResult ReadTzx(ByteSpan) { return TapeResult::Fail("TZX files are not read yet"); }

}  // namespace krovel
