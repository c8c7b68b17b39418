#include "cli/failure_text.h"

namespace cli {

namespace {

// The format counts lengths in signed 32 bits, so no answer file reaches 2 GiB.
constexpr const char* kTooLargeText = "longer than 2 GiB";

std::string bytesText(std::int64_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

}  // namespace

std::string failureText(const shell::AnswerResult& result) {
    switch (result.status) {
        case shell::AnswerStatus::Rendered:
            return "";
        case shell::AnswerStatus::WrongOpening:
            return "the display list does not open with the instrument's opening commands; "
                   "the picture shows the graticule only";
        case shell::AnswerStatus::Empty:
            return "empty file";
        case shell::AnswerStatus::TooLarge:
            return kTooLargeText;
        case shell::AnswerStatus::NoHeader:
            return "no block header at offset 2";
        case shell::AnswerStatus::BlockLengthZero:
            return "block length 0";
        case shell::AnswerStatus::BlockTooLong:
            return "block longer than the file: " + bytesText(result.announced) + " announced, " +
                   std::to_string(result.present) + " present";
        case shell::AnswerStatus::NoCanvas:
            return "not enough memory for the picture";
    }
    return "no picture";
}

std::string failureText(const InputFile& file) {
    switch (file.status) {
        case ReadStatus::Read:
            return "";
        case ReadStatus::CannotOpen:
            return "cannot be opened: " + file.error.message();
        case ReadStatus::NotAFile:
            return "not a regular file";
        case ReadStatus::TooLarge:
            return kTooLargeText;
        case ReadStatus::NoMemory:
            return "not enough memory to read its " + bytesText(file.length);
        case ReadStatus::CannotRead:
            return "cannot be read: " + file.error.message();
        case ReadStatus::ShortRead:
            return "shorter than its length: " + std::to_string(file.bytes.size()) + " of " +
                   bytesText(file.length) + " read";
    }
    return "cannot be read";
}

}  // namespace cli
