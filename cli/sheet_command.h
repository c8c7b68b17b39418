// `velumar sheet INPUT... -o sheet.html`: a contact sheet of a capture series, one card per
// answer file (a folder gives its *.dump files) on one self-contained HTML page, in the order
// of capture or of name. The cards are made on several threads like render's pictures.
#pragma once

#include <CLI/CLI.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "answer/render_answer.h"
#include "cli/command.h"
#include "cli/picture_metadata.h"
#include "files/load_answer.h"
#include "picture/html_sheet.h"

namespace cli {

enum class SheetOrder { CaptureTime, Name };

struct SheetInput {
    std::filesystem::path path;
    std::string name;  // the file's name, UTF-8
    std::optional<Clock::time_point> captured;
};

// CaptureTime: the earliest first, those of no known time after all others; Name: by name.
// Either way a tie goes by name, then by path, so that the order never depends on the
// arguments' order.
void orderInputs(std::vector<SheetInput>& inputs, SheetOrder order);

struct CardVerdict {
    picture::Badge badge = picture::Badge::NoPicture;
    std::string reason;  // what is wrong with the file, or why it has no picture
};

// The badge of a file loaded as every front end loads one and of what its render gave: sound,
// restored (drawn from its restored bytes), damaged (drawn as its bytes are), or no picture.
CardVerdict verdictOf(const files::LoadedAnswer& file, const answer::AnswerResult& result);

Command addSheetCommand(CLI::App& program);

}  // namespace cli
