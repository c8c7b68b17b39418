// Fuzzes the whole road from the bytes of an answer file to the picture: block header,
// catalog, canvas, graticule, title and the three passes over the display list, in every
// size and both colour modes. Besides the sanitizers it checks that a picture, when there
// is one, is the square canvas of the chosen size and agrees with the reported status.
#include <cstddef>
#include <cstdint>

#include "answer/render_answer.h"
#include "fuzz/answer_input.h"
#include "fuzz/fuzz_check.h"
#include "screen/screen_size.h"

namespace {

bool statusHasPicture(answer::AnswerStatus status) {
    return status == answer::AnswerStatus::Sound || status == answer::AnswerStatus::WrongOpening;
}

void checkPicture(const answer::AnswerResult& result, screen::ScreenSize size) {
    VELUMAR_FUZZ_REQUIRE(result.image.has_value() == statusHasPicture(result.status));
    if (!result.image) return;
    const std::int32_t side = screen::geometryOf(size).canvasExtent;
    VELUMAR_FUZZ_REQUIRE(result.image->width == side);
    VELUMAR_FUZZ_REQUIRE(result.image->height == side);
    VELUMAR_FUZZ_REQUIRE(result.image->rgb.size() == static_cast<std::size_t>(side) * side * 3);
}

void checkLayout(const answer::AnswerResult& result, std::size_t length) {
    VELUMAR_FUZZ_REQUIRE(result.layout.blockLength >= 0 && result.layout.blockLength < 1000000000);
    VELUMAR_FUZZ_REQUIRE(result.layout.available <= static_cast<std::int64_t>(length));
    if (result.status == answer::AnswerStatus::Sound) {
        VELUMAR_FUZZ_REQUIRE(result.layout.blockLength > 0);
        VELUMAR_FUZZ_REQUIRE(result.layout.available >= result.layout.blockLength);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const velumarfuzz::AnswerInput input = velumarfuzz::splitAnswerInput(data, size);
    const answer::AnswerResult result =
        answer::renderAnswerFile(response::Bytes(input.file, input.length), input.options);
    checkPicture(result, input.options.size);
    checkLayout(result, input.length);
    return 0;
}
