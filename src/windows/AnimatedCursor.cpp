/*
 * Turns the bytes of an animated cursor file into decoded frames and timed steps, or into nothing
 * at the first thing it can't accept. ReadAnimatedCursor checks the outer header, has Chunks split
 * the body, and decodes the images as it meets them. The steps are built only after the whole
 * walk, so the chunks may come in any order. Chunks hold views into the caller's bytes, while the
 * frames returned own their pixels. U16 and U32 check no bounds: each caller proves the length
 * first.
 */
#include "windows/AnimatedCursor.h"

#include <cstring>
#include <string_view>

namespace rollavox {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Far above any cursor's, and small enough that no size arithmetic can overflow.
constexpr std::uint32_t kMaxFrames = 256;
constexpr std::uint32_t kMaxSteps = 4096;
constexpr int kMaxSide = 256;
constexpr std::uint32_t kIconFlag = 1;
// Palette entries, rates and sequence entries are four bytes each.
constexpr std::size_t kEntryBytes = 4;

std::uint16_t U16(Bytes b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
std::uint32_t U32(Bytes b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Four bytes are compared whatever the tag's length, so a tag must have at least four characters.
// Data too short to hold one simply doesn't match.
bool Tag(Bytes b, std::size_t at, std::string_view tag) {
    return b.size() >= at + 4 && std::memcmp(b.data() + at, tag.data(), 4) == 0;
}

struct Chunk {
    std::string_view id;
    Bytes data;
};

// The chunks of a RIFF body in order; nothing when one overruns the body.
std::optional<std::vector<Chunk>> Chunks(Bytes body) {
    std::vector<Chunk> chunks;
    std::size_t at = 0;
    while (at < body.size()) {
        // An id and a length take eight bytes. This test also keeps the subtraction below from
        // wrapping round.
        if (body.size() - at < 8) {
            return std::nullopt;
        }
        const std::uint32_t length = U32(body, at + 4);
        if (length > body.size() - at - 8) {
            return std::nullopt;
        }
        chunks.push_back({std::string_view(reinterpret_cast<const char*>(body.data() + at), 4),
                          body.subspan(at + 8, length)});
        // Chunks start on even offsets: a length of 5 moves on by 8 + 5 + 1 = 14. If the last
        // chunk lacks its pad byte, the offset ends one past the body and the loop just stops.
        at += 8 + length + (length % 2);
    }
    return chunks;
}

std::uint32_t PaletteColour(Bytes palette, std::uint32_t index) {
    // A pixel may name an entry beyond a shortened palette. It gets 0 here, and the mask pass then
    // makes it opaque black or leaves it clear.
    if ((std::size_t{index} + 1) * kEntryBytes > palette.size()) {
        return 0;
    }
    const std::size_t at = index * kEntryBytes;
    return 0xFF000000u | static_cast<std::uint32_t>(palette[at + 2]) << 16 |
           static_cast<std::uint32_t>(palette[at + 1]) << 8 | palette[at];
}

// One image of an icon or cursor file: a bitmap of twice the height, colours then mask.
std::optional<CursorFrame> DecodeBitmap(Bytes image, int hotspotX, int hotspotY) {
    if (image.size() < 40 || U32(image, 0) < 40 || U32(image, 0) > image.size()) {
        return std::nullopt;
    }
    const auto headerSize = U32(image, 0);
    const auto width = static_cast<std::int32_t>(U32(image, 4));
    const auto doubleHeight = static_cast<std::int32_t>(U32(image, 8));
    const int bits = U16(image, 14);
    const std::uint32_t compression = U32(image, 16);
    const std::uint32_t coloursUsed = U32(image, 32);
    // The sizes were read as signed, so a top-down bitmap, whose height is negative, is refused
    // here along with compressed ones.
    if (width <= 0 || width > kMaxSide || doubleHeight <= 0 || doubleHeight % 2 != 0 ||
        doubleHeight / 2 > kMaxSide || compression != 0 ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
        return std::nullopt;
    }
    const int height = doubleHeight / 2;
    // A colour count of 0, or one too large for the depth, means a full palette: 16 entries, or 64
    // bytes, at 4 bits.
    const std::uint32_t paletteEntries =
        bits <= 8 ? (coloursUsed != 0 && coloursUsed <= (1u << bits) ? coloursUsed : 1u << bits)
                  : 0;
    // Rows are padded to whole four-byte units: 33 pixels at 1 bit give (33 + 31) / 32 * 4 = 8
    // bytes.
    const std::size_t xorStride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    const std::size_t andStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    const std::size_t paletteAt = headerSize;
    const std::size_t xorAt = paletteAt + paletteEntries * kEntryBytes;
    const std::size_t andAt = xorAt + xorStride * height;
    // The mask comes last, so this one test covers the palette and each pixel and mask read below.
    if (andAt + andStride * height > image.size()) {
        return std::nullopt;
    }
    const Bytes palette = image.subspan(paletteAt, paletteEntries * kEntryBytes);

    CursorFrame frame{width, height, hotspotX, hotspotY, {}};
    frame.argb.resize(static_cast<std::size_t>(width) * height);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        const std::size_t row = xorAt + xorStride * (height - 1 - y);  // stored bottom-up
        for (int x = 0; x < width; ++x) {
            std::uint32_t colour = 0;
            if (bits <= 8) {
                const std::size_t bit = static_cast<std::size_t>(x) * bits;
                const std::uint8_t byte = image[row + bit / 8];
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 1 gives bit 4 and a
                // shift of 0, the low half of the byte.
                const int shift = 8 - bits - static_cast<int>(bit % 8);
                colour = PaletteColour(palette, (byte >> shift) & ((1u << bits) - 1));
            } else {
                const std::size_t at = row + static_cast<std::size_t>(x) * (bits / 8);
                const std::uint32_t alpha = bits == 32 ? image[at + 3] : 0xFF;
                anyAlpha = anyAlpha || (bits == 32 && alpha != 0);
                colour = alpha << 24 | static_cast<std::uint32_t>(image[at + 2]) << 16 |
                         static_cast<std::uint32_t>(image[at + 1]) << 8 | image[at];
            }
            frame.argb[static_cast<std::size_t>(y) * width + x] = colour;
        }
    }
    // A 32-bit image with some alpha keeps it and its mask is ignored. Where alpha is zero
    // throughout, or the depth has none, the mask decides; without this pass a 32-bit image with
    // empty alpha would be invisible.
    if (!anyAlpha) {
        for (int y = 0; y < height; ++y) {
            const std::size_t row = andAt + andStride * (height - 1 - y);
            for (int x = 0; x < width; ++x) {
                const bool transparent = (image[row + x / 8] >> (7 - x % 8)) & 1;
                std::uint32_t& pixel = frame.argb[static_cast<std::size_t>(y) * width + x];
                pixel = transparent ? 0 : (pixel | 0xFF000000u);
            }
        }
    }
    return frame;
}

// The first image of an icon or cursor file.
std::optional<CursorFrame> DecodeIcon(Bytes icon) {
    // The fixed header takes 6 bytes and the first directory entry 16, hence 22.
    if (icon.size() < 22 || U16(icon, 0) != 0 || (U16(icon, 2) != 1 && U16(icon, 2) != 2) ||
        U16(icon, 4) == 0) {
        return std::nullopt;
    }
    const bool isCursor = U16(icon, 2) == 2;
    const std::uint32_t length = U32(icon, 14);
    const std::uint32_t offset = U32(icon, 18);
    if (offset > icon.size() || length > icon.size() - offset) {
        return std::nullopt;
    }
    // Only a cursor's entry keeps its hotspot at bytes 10 and 12; an icon uses them for other
    // things, so its hotspot is the top left corner.
    return DecodeBitmap(icon.subspan(offset, length), isCursor ? U16(icon, 10) : 0,
                        isCursor ? U16(icon, 12) : 0);
}

}  // namespace

std::optional<AnimatedCursor> ReadAnimatedCursor(Bytes bytes) {
    if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "ACON")) {
        return std::nullopt;
    }
    const std::uint32_t riffLength = U32(bytes, 4);
    // The RIFF length counts from byte 8 and so includes the four bytes of "ACON", which are taken
    // off again below. Bytes after that length are ignored.
    if (riffLength < 4 || riffLength > bytes.size() - 8) {
        return std::nullopt;
    }
    const auto chunks = Chunks(bytes.subspan(12, riffLength - 4));
    if (!chunks) {
        return std::nullopt;
    }

    // An absent chunk differs from an empty one: without rates or a sequence the defaults below
    // apply, but one too short for the steps refuses the file. A repeated chunk replaces the
    // earlier one.
    std::optional<Bytes> header;
    std::optional<Bytes> rates;
    std::optional<Bytes> sequence;
    AnimatedCursor cursor;
    for (const Chunk& chunk : *chunks) {
        if (chunk.id == "anih") {
            header = chunk.data;
        } else if (chunk.id == "rate") {
            rates = chunk.data;
        } else if (chunk.id == "seq ") {
            sequence = chunk.data;
        } else if (chunk.id == "LIST" && Tag(chunk.data, 0, "fram")) {
            const auto icons = Chunks(chunk.data.subspan(4));
            if (!icons) {
                return std::nullopt;
            }
            for (const Chunk& icon : *icons) {
                // Images past the limit are skipped, not refused; the header's frame count must
                // still match the number kept.
                if (icon.id != "icon" || cursor.frames.size() == kMaxFrames) {
                    continue;
                }
                auto frame = DecodeIcon(icon.data);
                // Steps name frames by index, so leaving out a broken one would shift those after
                // it.
                if (!frame) {
                    return std::nullopt;
                }
                cursor.frames.push_back(std::move(*frame));
            }
        }
    }
    if (!header || header->size() < 36 || cursor.frames.empty()) {
        return std::nullopt;
    }
    const std::uint32_t frameCount = U32(*header, 4);
    std::uint32_t stepCount = U32(*header, 8);
    const auto displayRate = static_cast<int>(U32(*header, 28));
    if ((U32(*header, 32) & kIconFlag) == 0 || frameCount != cursor.frames.size()) {
        return std::nullopt;
    }
    stepCount = stepCount == 0 ? frameCount : stepCount;
    // The step limit is tested first, so the products beside it are at most 4096 * 4.
    if (stepCount > kMaxSteps || (rates && rates->size() < stepCount * kEntryBytes) ||
        (sequence && sequence->size() < stepCount * kEntryBytes)) {
        return std::nullopt;
    }
    for (std::uint32_t i = 0; i < stepCount; ++i) {
        // Without a sequence, step i shows frame i, so a file of 3 frames and 5 steps is refused
        // at step 3.
        const std::uint32_t frame = sequence ? U32(*sequence, i * kEntryBytes) : i;
        if (frame >= frameCount) {
            return std::nullopt;
        }
        // A rate of zero, or one that turns negative as an int, becomes one jiffy, so that every
        // step lasts some time.
        const int jiffies = rates ? static_cast<int>(U32(*rates, i * kEntryBytes)) : displayRate;
        cursor.steps.push_back({static_cast<int>(frame), jiffies > 0 ? jiffies : 1});
    }
    return cursor;
}

}  // namespace rollavox
