// CSW: "Compressed Square Wave" recordings, pulse lengths in samples, run-length coded (a zero byte
// is followed by a 32-bit length), in version 2.0 optionally zlib-compressed (Z-RLE).
#include <zlib.h>

#include <cstring>

#include "core/media/byte_cursor.h"
#include "core/media/tape_formats.h"

namespace krovel {

namespace {

constexpr char kSignature[] = "Compressed Square Wave\x1A";
constexpr size_t kSignatureLength = 23;
constexpr uint32_t kClockHz = 3500000;
// Inflated data beyond this is refused (a whole game is a few MB of RLE).
constexpr size_t kMaxInflated = 64u << 20;

}  // namespace

bool InflateZlib(ByteSpan compressed, size_t limit, std::vector<uint8_t>& out, std::string& error) {
    if (limit > kMaxInflated) limit = kMaxInflated;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        error = "cannot be decompressed (zlib)";
        return false;
    }
    out.clear();
    z.next_in = const_cast<Bytef*>(compressed.data());
    z.avail_in = uInt(compressed.size());
    uint8_t piece[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = piece;
        z.avail_out = sizeof piece;
        status = inflate(&z, Z_NO_FLUSH);
        const size_t produced = sizeof piece - z.avail_out;
        if (out.size() + produced > limit) {
            status = Z_BUF_ERROR;
            break;
        }
        out.insert(out.end(), piece, piece + produced);
        if (status == Z_OK && produced == 0 && z.avail_in == 0) status = Z_BUF_ERROR;  // input ended early
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END) {
        error = "holds damaged compressed data";
        return false;
    }
    return true;
}

bool DecodeCswPulses(ByteSpan rle, uint32_t sampleRate, std::vector<uint32_t>& pulses, std::string& error) {
    if (sampleRate == 0) {
        error = "has a sample rate of 0";
        return false;
    }
    ByteCursor in(rle);
    // Exact T-states of the recording so far, so rounding never adds up.
    uint64_t samples = 0, tstatesDone = 0;
    while (in.Left() > 0) {
        uint8_t b = 0;
        in.U8(b);
        uint32_t length = b;
        if (b == 0 && !in.U32(length)) {
            error = "ends inside a pulse length";
            return false;
        }
        samples += length;
        const uint64_t end = samples * kClockHz / sampleRate;
        const uint64_t t = end - tstatesDone;
        tstatesDone = end;
        pulses.push_back(t > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(t));
    }
    return true;
}

TapeResult ReadCsw(ByteSpan file) {
    ByteCursor in(file);
    ByteSpan signature;
    if (!in.Bytes(kSignatureLength, signature) || std::memcmp(signature.data(), kSignature, kSignatureLength) != 0)
        return RefuseTape("not a CSW file");
    uint8_t major = 0, minor = 0, compression = 0, flags = 0;
    uint32_t rate = 0, pulses = 0;
    if (!in.U8(major) || !in.U8(minor)) return RefuseTape("the CSW header is cut short");
    if (major == 1) {
        uint16_t rate16 = 0;
        if (!in.U16(rate16) || !in.U8(compression) || !in.U8(flags) || !in.Skip(3))
            return RefuseTape("the CSW header is cut short");
        rate = rate16;
        if (compression != 1) return RefuseTape("CSW 1 data must be run-length coded");
    } else if (major == 2) {
        uint8_t extension = 0;
        if (!in.U32(rate) || !in.U32(pulses) || !in.U8(compression) || !in.U8(flags) || !in.U8(extension) ||
            !in.Skip(16) || !in.Skip(extension))
            return RefuseTape("the CSW header is cut short");
        if (compression != 1 && compression != 2) return RefuseTape("the CSW data uses an unknown compression");
    } else {
        char text[64];
        std::snprintf(text, sizeof text, "CSW version %u.%02u is not supported", unsigned(major), unsigned(minor));
        return RefuseTape(text);
    }
    ByteSpan data;
    in.Bytes(in.Left(), data);
    std::vector<uint8_t> inflated;
    std::string why;
    if (compression == 2) {
        if (!InflateZlib(data, kMaxInflated, inflated, why)) return RefuseTape("the CSW data " + why);
        data = inflated;
    }
    TapeBlock b;
    b.kind = TapeBlockKind::CswRecording;
    b.id = uint8_t(TapeBlockKind::CswRecording);
    b.level = flags & 1;
    b.initialLevel = int8_t(flags & 1);
    if (!DecodeCswPulses(data, rate, b.pulses, why)) return RefuseTape("the CSW data " + why);
    TapeResult result;
    result.value.format = TapeImage::Format::Csw;
    result.value.blocks.push_back(std::move(b));
    return result;
}

}  // namespace krovel
