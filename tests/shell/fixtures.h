// Answer files for the shell's tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/annotation.h"
#include "screen/image.h"

namespace shelltest {

// 01 00 04 00, the origin, 03 01: the shortest list the instrument could send, with "CH1,CH2"
// as its catalog.
std::vector<std::uint8_t> minimalAnswer();

std::vector<std::uint8_t> bytesOf(std::string_view text);

// An answer of one flat curve of CH1 at `level`, as another capture to compare with.
std::vector<std::uint8_t> curveAnswer(std::uint8_t level);

// The picture of `file` with the other files laid over it, as the command line's --overlay
// draws it: a legend naming the screen and each overlay, under the annotation's note if any.
screen::ScreenImage comparedPicture(const std::vector<std::uint8_t>& file,
                                    std::u32string_view screenName,
                                    const std::vector<std::vector<std::uint8_t>>& others,
                                    const std::vector<std::u32string>& names,
                                    screen::Annotation annotation = {});

}  // namespace shelltest
