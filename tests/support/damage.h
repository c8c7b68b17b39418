// What terminal programs and channels do to an answer file on its way to the disk, applied in
// code to a file's bytes; and answer files like the instrument's at any length of list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace testsupport {

using ByteVector = std::vector<std::uint8_t>;

ByteVector bytesOf(std::string_view text);

ByteVector addCarriageReturns(const ByteVector& file);    // a text-mode write: LF to CR LF
ByteVector stripCarriageReturns(const ByteVector& file);  // CR LF to LF
ByteVector doubleFF(const ByteVector& file);              // telnet: FF to FF FF
ByteVector latin1AsUtf8(const ByteVector& file);          // 80..FF as two UTF-8 bytes
ByteVector dropZeros(const ByteVector& file);
ByteVector clearTopBit(const ByteVector& file);
ByteVector firstBytes(const ByteVector& file, std::size_t count);
ByteVector withPrefix(std::string_view prefix, const ByteVector& file);
ByteVector withSuffix(const ByteVector& file, std::string_view suffix);
ByteVector withoutLead(const ByteVector& file);  // the two bytes before "#" removed

// A capture of `curves` analog curves of `samples` samples each, sweeping the whole range of
// sample values (so the list holds every byte value, 00, 0A, 0D and FF among them), a logic
// trace and a line of text, with the catalog the instrument gives for it.
ByteVector realisticCapture(int curves, int samples);

}  // namespace testsupport
