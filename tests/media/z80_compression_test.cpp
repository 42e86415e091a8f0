// Run-length decoding of Z80 snapshot data.
#include <gtest/gtest.h>

#include <map>

#include "core/media/z80_compression.h"
#include "media_fixture.h"

namespace krovel::test {
namespace {

TEST(z80_compression, runs_single_ed_and_literals) {
    struct Case {
        const char* what;
        Bytes input;
        Bytes output;
    };
    const Case cases[] = {
        {"run and lone ED", {0x41, 0xED, 0xED, 0x03, 0x42, 0xED, 0x43}, {0x41, 0x42, 0x42, 0x42, 0xED, 0x43}},
        {"run of zero writes nothing", {0xED, 0xED, 0x00, 0x55, 0x01}, {0x01}},
        {"run of ED bytes", {0xED, 0xED, 0x02, 0xED}, {0xED, 0xED}},
        {"run cut short is not decoded", {0x01, 0xED, 0xED, 0x05}, {0x01}},
        {"lone ED at the end", {0x01, 0xED}, {0x01, 0xED}},
        {"end marker is plain data", {0x00, 0xED, 0xED, 0x00}, {0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes page(16384, 0x99);
        Z80BlockResult r = DecodeZ80Block(c.input, page);
        EXPECT_FALSE(r.overrun);
        ASSERT_EQ(r.written, c.output.size());
        EXPECT_EQ(Bytes(page.begin(), page.begin() + r.written), c.output);
        EXPECT_EQ(page[r.written], 0x99);
    }
}

TEST(z80_compression, block_stops_before_overrunning_its_page) {
    Bytes input = FilledPage(0x77);
    input.push_back(0x12);  // the 16385th byte
    Bytes page(16385, 0);   // one guard byte after the 16 KB the decoder is given
    Z80BlockResult r = DecodeZ80Block(input, std::span<uint8_t>(page.data(), 16384));
    EXPECT_TRUE(r.overrun);
    EXPECT_EQ(r.written, 16384u);
    EXPECT_EQ(page[16384], 0);
}

TEST(z80_compression, image_stops_at_the_top_of_memory) {
    std::map<uint32_t, uint8_t> stored;
    Bytes input = FilledPage(0x11, 0xC000 - 2);  // up to 0xFFFD
    Append(input, {0xED, 0xED, 0x04, 0x22});     // 0xFFFE..0x10001: a run crossing the top
    Append(input, {0x33, 0x44});                 // never decoded
    size_t used = DecodeZ80Image(input, [&](uint32_t a, uint8_t v) { stored[a] = v; });
    EXPECT_EQ(used, input.size() - 2);
    EXPECT_EQ(stored.begin()->first, 0x4000u);
    EXPECT_EQ(stored[0xFFFD], 0x11);
    EXPECT_EQ(stored[0xFFFF], 0x22);
    EXPECT_EQ(stored.rbegin()->first, 0x10001u);
}

}  // namespace
}  // namespace krovel::test
