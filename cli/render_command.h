// `velumar render [options] INPUT...`: answer files to pictures of the instrument's screen,
// and the pieces of it that other commands that produce pictures share.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/annotation_options.h"
#include "cli/command.h"
#include "cli/picture_metadata.h"
#include "picture/formats.h"
#include "picture/png_file.h"
#include "screen/render_options.h"
#include "answer/render_answer.h"

namespace cli {

// How a picture is drawn and stored: -s/--size, --no-title, --bw, -f/--format, --no-metadata.
struct PictureOptions {
    int side = 1024;  // pixels: 1024, 768 or 512
    bool noTitle = false;
    bool blackWhite = false;
    std::optional<picture::Format> format;  // none: from the output's extension, else PNG
    bool noMetadata = false;  // PNG files without the text chunks: the same bytes every time
    AnnotationOptions annotation{};  // --note, --stamp, --label, --overlay
};

// Adds the picture options to `command`; the parser fills `options`, which must outlive it.
void addPictureOptions(CLI::App& command, PictureOptions& options);
// Adds of them only how the screen is drawn: -s/--size, --no-title and --bw, for a command
// that writes pictures of its own kind.
void addViewOptions(CLI::App& command, PictureOptions& options);

// The render options that draw a picture as `options` ask.
screen::RenderOptions renderOptionsFor(const PictureOptions& options);

// --format when given, else the output's extension (.png, .bmp, in any case), else PNG when
// there is no extension or the output is "-"; nothing for an extension of no format.
std::optional<picture::Format> formatFor(const PictureOptions& options,
                                         const std::filesystem::path& output);

// The screen of an answer file as the format needs it: a picture, or for SVG the document,
// whose title and date are the origin's name and capture time.
// file holds the first bytes of a file of length bytes, as answer::renderAnswerFile takes them.
answer::AnswerResult renderAnswer(std::span<const std::uint8_t> file, std::int64_t length,
                                  const screen::RenderOptions& options, picture::Format format,
                                  const PictureOrigin& origin);

// Writes what renderAnswer gave, encoded as the format, to `output`, "-" meaning standard
// output; a file only ever appears complete under its name. `texts` go into a PNG. "" on
// success, otherwise why, in plain words.
std::string writeRendered(const answer::AnswerResult& result, const std::filesystem::path& output,
                          picture::Format format, std::span<const picture::PngText> texts = {});

Command addRenderCommand(CLI::App& program);

}  // namespace cli
