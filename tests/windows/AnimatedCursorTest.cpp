/*
 * Reads the cursor file from the assets folder and checks what ReadAnimatedCursor makes of it,
 * whole and damaged. The damaged inputs are copies of that file, cut short, changed in one chosen
 * field or changed at pseudo-random places. Find locates a chunk by its tag and PutU32 overwrites
 * a field at a fixed distance from it, so each named case depends on the layout of the RIFF, icon
 * and bitmap headers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "windows/AnimatedCursor.h"

namespace rollavox {
namespace {

std::vector<std::uint8_t> ShippedCursor() {
    std::ifstream in(ROLLAVOX_ASSETS_DIR "/Piano.ani", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Stores the lowest byte first, as RIFF files do: 0x00100000 becomes 00 00 10 00. The four bytes
// must lie inside the vector.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Gives the offset of the tag itself: the chunk's size is 4 bytes further on and its data 8. The
// first match wins, so "icon" means the first frame.
std::size_t Find(const std::vector<std::uint8_t>& bytes, const char* tag) {
    for (std::size_t at = 0; at + 4 <= bytes.size(); ++at) {
        if (std::memcmp(bytes.data() + at, tag, 4) == 0) {
            return at;
        }
    }
    return std::string::npos;
}

TEST(AnimatedCursor, ReadsTheShippedCursor) {
    const auto bytes = ShippedCursor();
    ASSERT_FALSE(bytes.empty());
    const auto cursor = ReadAnimatedCursor(bytes);
    ASSERT_TRUE(cursor.has_value());
    ASSERT_EQ(cursor->frames.size(), 6u);
    ASSERT_EQ(cursor->steps.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(cursor->steps[i].frame, i);
        // A jiffy is 1/60 second, so 15 of them show each frame for a quarter of a second and all
        // six take 1.5 seconds.
        EXPECT_EQ(cursor->steps[i].jiffies, 15);
        const CursorFrame& frame = cursor->frames[i];
        EXPECT_EQ(frame.width, 32);
        EXPECT_EQ(frame.height, 32);
        int opaque = 0;
        for (std::uint32_t pixel : frame.argb) {
            opaque += (pixel >> 24) == 0xFF;
            // A pixel is either fully opaque or zero in all four channels; there is no partial
            // transparency and no colour left under a transparent pixel.
            EXPECT_TRUE((pixel >> 24) == 0xFF || pixel == 0);
        }
        EXPECT_GT(opaque, 100);
        EXPECT_LT(opaque, 32 * 32);
    }
    EXPECT_NE(cursor->frames[0].argb, cursor->frames[3].argb);  // it moves
}

TEST(AnimatedCursor, RefusesBrokenFilesWithoutCrashing) {
    const auto good = ShippedCursor();
    ASSERT_TRUE(ReadAnimatedCursor(good).has_value());

    // Cuts at 0, 7, 14 and so on. Seven is odd, so the cuts fall at every alignment to 4-byte
    // fields, and the loop stops short of the whole file.
    for (std::size_t length = 0; length < good.size(); length += 7) {
        const std::vector<std::uint8_t> truncated(good.begin(), good.begin() + length);
        EXPECT_FALSE(ReadAnimatedCursor(truncated).has_value()) << "truncated to " << length;
    }

    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    // Offsets count from a tag, plus 8 to reach the data. In "anih" the frame count is at 4 and
    // the flags at 32. In "icon" a 6-byte directory and one 16-byte entry put the bitmap header at
    // 22, the entry's image offset at 18, and the bitmap's width and compression at 22 + 4 and 22
    // + 16. 0xFFFFFFE0 is -32 as a signed width.
    const std::vector<Case> cases = {
        {"riff size beyond the file", [](auto& b) { PutU32(b, 4, 0xFFFFFFF0u); }},
        {"not an animated cursor", [](auto& b) { std::memcpy(b.data() + 8, "WAVE", 4); }},
        {"anih size beyond its parent",
         [](auto& b) { PutU32(b, Find(b, "anih") + 4, 0x7FFFFFFFu); }},
        {"zero frames", [](auto& b) { PutU32(b, Find(b, "anih") + 8 + 4, 0); }},
        {"more frames than icons", [](auto& b) { PutU32(b, Find(b, "anih") + 8 + 4, 7); }},
        {"frames that are not icons", [](auto& b) { PutU32(b, Find(b, "anih") + 8 + 32, 0); }},
        {"icon chunk overruns the list",
         [](auto& b) { PutU32(b, Find(b, "icon") + 4, 0x00100000u); }},
        {"bitmap of negative width",
         [](auto& b) { PutU32(b, Find(b, "icon") + 8 + 22 + 4, 0xFFFFFFE0u); }},
        {"image offset past the icon",
         [](auto& b) { PutU32(b, Find(b, "icon") + 8 + 18, 0x00010000u); }},
        {"compressed bitmap", [](auto& b) { PutU32(b, Find(b, "icon") + 8 + 22 + 16, 1); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that a refusal has only one cause.
        auto bytes = good;
        c.damage(bytes);
        EXPECT_FALSE(ReadAnimatedCursor(bytes).has_value()) << c.what;
    }
}

TEST(AnimatedCursor, RandomDamageNeverCrashes) {
    const auto good = ShippedCursor();
    std::uint32_t seed = 12345;
    for (int round = 0; round < 2000; ++round) {
        auto bytes = good;
        for (int flips = 0; flips < 4; ++flips) {
            // The fixed seed makes the same damage in each run, so a failure can be repeated. The
            // place is taken from bit 8 upwards because the low bits of such a generator repeat
            // quickly.
            seed = seed * 1103515245u + 12345u;
            bytes[(seed >> 8) % bytes.size()] ^= static_cast<std::uint8_t>(seed >> 24);
        }
        (void)ReadAnimatedCursor(bytes);  // any answer, but an answer
    }
}

}  // namespace
}  // namespace rollavox
