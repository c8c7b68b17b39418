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

#include "cli/command.h"
#include "cli/picture_metadata.h"
#include "picture/png_file.h"
#include "screen/image.h"
#include "screen/index_canvas.h"
#include "screen/render_options.h"
#include "answer/render_answer.h"

namespace cli {

enum class PictureFormat { Png, Bmp, Svg };

// How a picture is drawn and stored: -s/--size, --no-title, --bw, -f/--format, --no-metadata.
struct PictureOptions {
    int side = 1024;  // pixels: 1024, 768 or 512
    bool noTitle = false;
    bool blackWhite = false;
    std::optional<PictureFormat> format;  // none: from the output's extension, else PNG
    bool noMetadata = false;  // PNG files without the text chunks: the same bytes every time
};

// Adds the picture options to `command`; the parser fills `options`, which must outlive it.
void addPictureOptions(CLI::App& command, PictureOptions& options);

// The render options that draw a picture as `options` ask.
screen::RenderOptions renderOptionsFor(const PictureOptions& options);

// --format when given, else the output's extension (.png, .bmp, in any case), else PNG when
// there is no extension or the output is "-"; nothing for an extension that names neither.
std::optional<PictureFormat> formatFor(const PictureOptions& options,
                                       const std::filesystem::path& output);

// ".png", ".bmp" or ".svg".
std::string_view extensionOf(PictureFormat format);

// The screen of an answer file as the format needs it: a picture, or for SVG the document,
// whose title and date are the origin's name and capture time.
// file holds the first bytes of a file of length bytes, as answer::renderAnswerFile takes them.
answer::AnswerResult renderAnswer(std::span<const std::uint8_t> file, std::int64_t length,
                                  const screen::RenderOptions& options, PictureFormat format,
                                  const PictureOrigin& origin);

// Writes what renderAnswer gave as writePicture does; `texts` go into a PNG.
std::string writeRendered(const answer::AnswerResult& result, const std::filesystem::path& output,
                          PictureFormat format, std::span<const picture::PngText> texts = {});

// The file's bytes, with `texts` when a PNG; empty when the picture has no pixels or the
// memory cannot be had.
std::vector<std::uint8_t> encodePicture(const screen::ScreenImage& image, PictureFormat format,
                                        std::span<const picture::PngText> texts = {});

// The same file for the picture screen::screenImageOf(image) would give.
std::vector<std::uint8_t> encodePicture(const screen::IndexImage& image, PictureFormat format,
                                        std::span<const picture::PngText> texts = {});

// Writes the picture to `output`, "-" meaning standard output; a file only ever appears
// complete under its name. "" on success, otherwise why, in plain words.
std::string writePicture(const screen::ScreenImage& image, const std::filesystem::path& output,
                         PictureFormat format, std::span<const picture::PngText> texts = {});

Command addRenderCommand(CLI::App& program);

}  // namespace cli
