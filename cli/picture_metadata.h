// What a PNG file of velumar says about where it came from, in its text chunks: the program
// (`Software`), the answer file's name (`Title`), the trace sources of the catalog (`Comment`),
// the time of the capture (`Creation Time`, RFC 3339) and the instrument a grab asked
// (`Source`, "HAMEG HMO1024, serial number 012345678").
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "picture/png_file.h"

namespace cli {

using Clock = std::chrono::system_clock;

struct PictureOrigin {
    std::string title;    // the answer file's name; empty: left out
    std::string sources;  // e.g. "CH1, CH2, MA1"; empty: left out
    std::optional<Clock::time_point> captured;
    std::string source{};  // the instrument, as capture::instrumentName gives it; empty: none
    // The note's lines and the labels ("CH1: Eingang"), a line each, after the sources in
    // `Comment`, so that a search finds them; empty: none.
    std::string annotation{};
};

// The catalog's trace sources in the order the instrument lists them, ", " between them; a
// byte that is not printable ASCII reads as "?". Empty when the file has no catalog.
std::string traceSources(std::span<const std::uint8_t> answerFile);

// "2026-12-22T11:17:25Z": the time in UTC to the second.
std::string rfc3339(Clock::time_point time);

// The file's modification time; nothing when it cannot be read.
std::optional<Clock::time_point> modificationTime(const std::filesystem::path& file);

// The name of `input` in UTF-8 and the sources of `answerFile`.
PictureOrigin originOf(const std::filesystem::path& input, std::span<const std::uint8_t> answerFile,
                       std::optional<Clock::time_point> captured);

// The text chunks, "Software" always, the others when known.
std::vector<picture::PngText> pngTexts(const PictureOrigin& origin);

}  // namespace cli
