/*
 * Produces altered copies of a byte vector, one kind of change per function, and builds a whole
 * answer file to apply them to. Each altering function reads its input by const reference and
 * returns a new vector, so calls can be chained while the caller keeps the intact bytes. The
 * generator at the end drives a DumpWriter through opening, origin, traces and a dot record, then
 * passes the finished bytes and a catalog to answerFile.
 */
#include "tests/support/damage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/support/dump_writer.h"

namespace testsupport {
namespace {

constexpr std::uint8_t kCR = 0x0D;
constexpr std::uint8_t kLF = 0x0A;

}  // namespace

ByteVector bytesOf(std::string_view text) { return ByteVector(text.begin(), text.end()); }

// An LF that already follows a CR gets a further CR: 0D 0A becomes 0D 0D 0A. stripCarriageReturns
// takes just one off again, which gives the input back.
ByteVector addCarriageReturns(const ByteVector& file) {
    ByteVector out;
    for (const std::uint8_t byte : file) {
        if (byte == kLF) out.push_back(kCR);
        out.push_back(byte);
    }
    return out;
}

ByteVector stripCarriageReturns(const ByteVector& file) {
    ByteVector out;
    for (std::size_t i = 0; i < file.size(); ++i) {
        // A CR is dropped only when an LF comes right after it; a lone CR or one in the last byte
        // stays. The size test must come before the read of i + 1.
        if (file[i] == kCR && i + 1 < file.size() && file[i + 1] == kLF) continue;
        out.push_back(file[i]);
    }
    return out;
}

ByteVector doubleFF(const ByteVector& file) {
    ByteVector out;
    for (const std::uint8_t byte : file) {
        out.push_back(byte);
        if (byte == 0xFF) out.push_back(byte);
    }
    return out;
}

ByteVector latin1AsUtf8(const ByteVector& file) {
    ByteVector out;
    for (const std::uint8_t byte : file) {
        if (byte < 0x80) {
            out.push_back(byte);
        } else {
            // The top two bits go into the lead byte, which is therefore C2 or C3, and the low six
            // into the second byte: E9 becomes C3 A9.
            out.push_back(static_cast<std::uint8_t>(0xC0 | (byte >> 6)));
            out.push_back(static_cast<std::uint8_t>(0x80 | (byte & 0x3F)));
        }
    }
    return out;
}

ByteVector dropZeros(const ByteVector& file) {
    ByteVector out;
    std::copy_if(file.begin(), file.end(), std::back_inserter(out),
                 [](std::uint8_t byte) { return byte != 0; });
    return out;
}

ByteVector clearTopBit(const ByteVector& file) {
    ByteVector out;
    // Length and positions stay the same, and only values from 80 up change: FF becomes 7F, C3
    // becomes 43.
    for (const std::uint8_t byte : file) out.push_back(byte & 0x7F);
    return out;
}

ByteVector firstBytes(const ByteVector& file, std::size_t count) {
    // count must not exceed file.size(), since the end iterator is formed without a check.
    return ByteVector(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(count));
}

ByteVector withPrefix(std::string_view prefix, const ByteVector& file) {
    ByteVector out(prefix.begin(), prefix.end());
    out.insert(out.end(), file.begin(), file.end());
    return out;
}

ByteVector withSuffix(const ByteVector& file, std::string_view suffix) {
    ByteVector out = file;
    out.insert(out.end(), suffix.begin(), suffix.end());
    return out;
}

// The input must hold at least two bytes.
ByteVector withoutLead(const ByteVector& file) { return ByteVector(file.begin() + 2, file.end()); }

ByteVector realisticCapture(int curves, int samples) {
    constexpr std::uint16_t kOriginX = 0x8800;
    constexpr std::uint16_t kOriginY = 0x0800;
    DumpWriter w;
    w.opening().origin(kOriginX, kOriginY);
    for (int curve = 0; curve < curves; ++curve) {
        std::vector<std::uint8_t> values;
        // The bytes terminal programs change come first, so that even short lists hold them.
        values = {0xFF, 0x0A, 0x0D, 0xC3};
        // The index starts at 4 because four values are already in place, so the curve has samples
        // values, or four when fewer are asked for. As 7 is odd, 256 consecutive steps of i give
        // 256 different bytes; 31 per curve shifts the pattern so that neighbouring curves differ.
        for (int i = 4; i < samples; ++i)
            values.push_back(static_cast<std::uint8_t>((i * 7 + curve * 31) % 256));
        w.lineTrace(kOriginX, kOriginY, 2).samples(0xA0, values).endStream();
    }
    std::vector<std::uint8_t> levels;
    // The level flips after every nine samples: 0 to 8 are low, 9 to 17 are high.
    for (int i = 0; i < samples; ++i) levels.push_back(static_cast<std::uint8_t>((i / 9) % 2));
    w.logicTrace(kOriginX, kOriginY + 300, 2).samples(0xA0, levels).endStream();
    w.dotRecord(0x22, kOriginX + 20, kOriginY - 450)
        .pairs({{0xBA, 0x0C}, {0x9A, 0x10}, {0x9A, 0x14}, {0xA2, 0x18}, {0xAA, 0x0C}})
        .endStream();
    w.endOfPass();
    static constexpr const char* kCatalogs[] = {"CH1", "CH1,CH2", "CH1,CH2,MA1", "CH1,CH2,MA1,RE1"};
    // The clamp keeps the index within 0 to 3. For example, curves = 3 selects index 2 and gives
    // "CH1,CH2,MA1,POD1"; POD1 is added because a logic trace is written whatever the count.
    const std::string catalog = std::string(kCatalogs[std::clamp(curves, 1, 4) - 1]) + ",POD1";
    return answerFile(w.bytes, catalog);
}

}  // namespace testsupport
