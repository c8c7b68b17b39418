// How a fuzz input for the road render takes is laid out: as the answer-file road's (the option
// byte, then the file), and the file's last bytes are also the picture's title, as a file's name
// may be any bytes. The regression tests replay saved inputs through the same split.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include "fuzz/answer_input.h"

namespace velumarfuzz {

// Longer titles add nothing the escaping of a short one does not show.
inline constexpr std::size_t kTitleBytes = 24;

// A file's name holds any byte but 00 and "/".
inline std::string pictureTitle(const AnswerInput& input) {
    const std::size_t count = std::min(input.length, kTitleBytes);
    std::string title;
    for (std::size_t i = input.length - count; i < input.length; ++i)
        if (input.file[i] != 0x00 && input.file[i] != '/')
            title.push_back(static_cast<char>(input.file[i]));
    return title;
}

}  // namespace velumarfuzz
