// PDF output read by real readers: pdftoppm at 96 dpi without smoothing sets the pixel canvas's
// pixels, qpdf finds the file's structure sound, and pdfinfo reads its page and what it says
// about itself.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "answer/render_answer.h"
#include "cli/picture_metadata.h"
#include "picture/pdf_file.h"
#include "screen/drawing.h"
#include "screen/pdf_canvas.h"
#include "tests/support/pixel_art.h"
#include "tests/support/png_reading.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/vector_raster.h"

namespace {

namespace fs = std::filesystem;
using screen::Colour;
using screen::ScreenImage;
using testsupport::ScratchFolder;

struct ToolRun {
    int status = -1;
    std::string out;
};

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Runs a reader on the document, written to a file of the folder; out holds what it printed.
ToolRun read(const ScratchFolder& folder, const std::string& document, const std::string& tool,
             const std::string& options = "") {
    const fs::path in =
        folder.write("picture.pdf", std::vector<std::uint8_t>(document.begin(), document.end()));
    const std::string command =
        tool + " " + options + " " + quoted(in) + " >" + quoted(folder / "out") + " 2>&1";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, testsupport::readAll(folder / "out")};
}

constexpr int kNativeDpi = 96;

// The page as pdftoppm draws it, zoom times the native size, every pixel its own colour.
ScreenImage rasterised(const ScratchFolder& folder, const std::string& document, int zoom = 1) {
    const fs::path in =
        folder.write("picture.pdf", std::vector<std::uint8_t>(document.begin(), document.end()));
    const fs::path out = folder / "page";
    const std::string command =
        std::string(VELUMAR_PDFTOPPM) + " -r " + std::to_string(kNativeDpi * zoom) +
        " -aa no -aaVector no -png -singlefile " + quoted(in) + " " + quoted(out);
    if (std::system(command.c_str()) != 0) return {};
    return testsupport::decodePng(testsupport::readBytes(folder / "page.png"));
}

// The line of pdfinfo's report that starts with the label, without the label and the blanks
// after it; nothing when there is none.
std::optional<std::string> infoLine(const std::string& report, const std::string& label) {
    const std::string key = label + ":";
    for (std::size_t start = 0; start < report.size();) {
        const std::size_t end = std::min(report.find('\n', start), report.size());
        const std::string_view line(report.data() + start, end - start);
        if (line.substr(0, key.size()) == key) {
            const std::size_t text = line.find_first_not_of(' ', key.size());
            return std::string(text == std::string_view::npos ? "" : line.substr(text));
        }
        start = end + 1;
    }
    return std::nullopt;
}

// The picture with each pixel a square of zoom by zoom pixels.
ScreenImage enlarged(const ScreenImage& picture, int zoom) {
    ScreenImage big =
        testsupport::makeScreenImage(picture.width * zoom, picture.height * zoom, screen::kBlack);
    screen::Canvas canvas = screen::beginDrawing(big);
    for (std::int32_t y = 0; y < picture.height; ++y)
        for (std::int32_t x = 0; x < picture.width; ++x) {
            setDrawColour(canvas, picture.pixel(x, y));
            drawBox(canvas, x * zoom, y * zoom, zoom, zoom);
        }
    return big;
}

// At the native size the pixel canvas's pixels; at four times the size a rectangle's pixels
// are squares of four by four, drawn as shapes and not as an image of the pixels.
TEST(DrawingSinks, ThePdfCanvasGivesTheSamePixels) {
    constexpr int kZoom = 4;
    const ScratchFolder folder;
    for (const testsupport::SinkCase& c : testsupport::sinkContractCases()) {
        SCOPED_TRACE(c.name);
        screen::PdfCanvas canvas =
            screen::beginPdf(testsupport::kSinkCaseSide, testsupport::kSinkCaseSide);
        testsupport::replay(canvas, c.calls);
        const std::string document = screen::finishPdf(canvas, screen::kBlack, {});
        testsupport::expectSameAsPicture(c, rasterised(folder, document));
        if (c.exact) {
            EXPECT_TRUE(rasterised(folder, document, kZoom).rgb ==
                        enlarged(testsupport::pictureOf(c), kZoom).rgb);
        }
    }
}

// Every byte of every channel comes back from the page as it was drawn, and the background
// stands where nothing is: a picture of 256 boxes of two pixels in each of three rows.
TEST(PdfCanvas, EveryChannelValueComesBack) {
    constexpr std::int32_t kBox = 2;
    constexpr std::int32_t kWidth = 256 * kBox;
    constexpr std::int32_t kHeight = 4 * kBox;
    const Colour background{0x12, 0x34, 0x56};
    ScreenImage picture = testsupport::makeScreenImage(kWidth, kHeight, background);
    screen::Canvas pixels = screen::beginDrawing(picture);
    screen::PdfCanvas pdf = screen::beginPdf(kWidth, kHeight);
    for (std::int32_t value = 0; value < 256; ++value) {
        const auto v = static_cast<std::uint8_t>(value);
        const auto w = static_cast<std::uint8_t>(255 - value);
        const Colour row[] = {{v, 0x80, w}, {w, v, 0x01}, {0xFE, w, v}};
        for (std::int32_t r = 0; r < 3; ++r) {
            setDrawColour(pixels, row[r]);
            setDrawColour(pdf, row[r]);
            drawBox(pixels, value * kBox, r * kBox, kBox, kBox);
            drawBox(pdf, value * kBox, r * kBox, kBox, kBox);
        }
    }
    const ScratchFolder folder;
    const ScreenImage page = rasterised(folder, screen::finishPdf(pdf, background, {}));
    ASSERT_EQ(page.width, kWidth);
    ASSERT_EQ(page.height, kHeight);
    EXPECT_TRUE(page.rgb == picture.rgb);
}

// One page of the picture's size at 96 pixels an inch, for even and odd sides down to 3, sound
// with and without a description.
TEST(PdfDocument, ReadersFindOneSoundPageOfThePicturesSize) {
    struct Case {
        std::int32_t width, height;
        const char* pageSize;
    };
    const Case cases[] = {
        {1024, 1024, "768 x 768 pts"}, {768, 768, "576 x 576 pts"}, {512, 512, "384 x 384 pts"},
        {41, 30, "30.75 x 22.5 pts"},  {3, 5, "2.25 x 3.75 pts"},
    };
    const screen::PdfDescription described{"capture.dump", "CH1, CH2", "velumar",
                                           "2024-05-17T09:30:00Z"};
    const ScratchFolder folder;
    for (const Case& c : cases) {
        for (const screen::PdfDescription& description : {screen::PdfDescription{}, described}) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                         (description.title.empty() ? "" : ", described"));
            screen::PdfCanvas canvas = screen::beginPdf(c.width, c.height);
            setDrawColour(canvas, screen::kYellow);
            drawLine(canvas, 0, 0, c.width - 1, c.height - 1);
            drawBox(canvas, 0, c.height - 1, c.width, 1);
            const std::string document = screen::finishPdf(canvas, screen::kBlack, description);

            const ToolRun check = read(folder, document, VELUMAR_QPDF, "--check");
            EXPECT_EQ(check.status, 0) << check.out;
            EXPECT_EQ(check.out.find("WARNING"), std::string::npos) << check.out;
            const ToolRun info = read(folder, document, VELUMAR_PDFINFO);
            EXPECT_EQ(info.status, 0) << info.out;
            EXPECT_EQ(info.out.find("Syntax"), std::string::npos) << info.out;
            EXPECT_EQ(infoLine(info.out, "Pages"), "1");
            EXPECT_EQ(infoLine(info.out, "Page size"), c.pageSize);
            const ScreenImage page = rasterised(folder, document);
            ASSERT_EQ(page.width, c.width);
            ASSERT_EQ(page.height, c.height);
            EXPECT_EQ(page.pixel(c.width - 1, c.height - 1), screen::kYellow);
        }
    }
}

// The file a program writes: the content stream deflated, and what the PNG file of the picture
// says about itself in the information dictionary; without texts none, the same bytes each time.
TEST(PdfFile, DeflatedAndDescribedAsThePng) {
    constexpr std::int32_t kSide = 64;
    const auto draw = [] {
        screen::PdfCanvas canvas = screen::beginPdf(kSide, kSide);
        setDrawColour(canvas, screen::kCyan);
        for (std::int32_t x = 0; x + 4 < kSide; x += 4) drawLine(canvas, x, 10, x + 4, 50);
        drawBox(canvas, 3, 3, 5, 5);
        return canvas;
    };
    screen::PdfCanvas plainCanvas = draw();
    const std::string plain = screen::finishPdf(plainCanvas, screen::kBlack, {});
    screen::PdfCanvas canvas = draw();
    const screen::PdfPage page = screen::finishPdfPage(canvas, screen::kBlack);
    const std::vector<picture::PngText> texts = {{"Software", "velumar 9.8.7"},
                                                 {"Title", "Messung (3).dump"},
                                                 {"Comment", "CH1, POD1"},
                                                 {"Creation Time", "2026-03-04T05:06:07Z"},
                                                 {"Author", "nobody"}};
    const std::vector<std::uint8_t> described = picture::encodePdf(page, texts);
    const std::vector<std::uint8_t> bare = picture::encodePdf(page);
    ASSERT_FALSE(described.empty());
    EXPECT_TRUE(bare == picture::encodePdf(page));

    const ScratchFolder folder;
    const ScreenImage want = rasterised(folder, plain);
    for (const auto* file : {&described, &bare}) {
        const std::string document(file->begin(), file->end());
        EXPECT_NE(document.find("/FlateDecode"), std::string::npos);
        EXPECT_LT(document.size(), plain.size());
        const ToolRun check = read(folder, document, VELUMAR_QPDF, "--check");
        EXPECT_EQ(check.status, 0) << check.out;
        EXPECT_TRUE(rasterised(folder, document).rgb == want.rgb);
    }
    const ToolRun info =
        read(folder, std::string(described.begin(), described.end()), VELUMAR_PDFINFO, "-isodates");
    EXPECT_EQ(infoLine(info.out, "Title"), "Messung (3).dump");
    EXPECT_EQ(infoLine(info.out, "Subject"), "CH1, POD1");
    EXPECT_EQ(infoLine(info.out, "Producer"), "velumar 9.8.7");
    EXPECT_EQ(infoLine(info.out, "CreationDate"), "2026-03-04T05:06:07Z");
    EXPECT_EQ(infoLine(info.out, "Author"), std::nullopt);
    EXPECT_EQ(std::string(bare.begin(), bare.end()).find("/Info"), std::string::npos);
}

// The information dictionary as pdfinfo reads it: each entry given, the rest left out; text
// that is not ASCII, and the characters a literal string must escape, as they were.
TEST(PdfDocument, SaysWhatItShows) {
    struct Case {
        const char* name;
        screen::PdfDescription description;
        std::optional<std::string> title, subject, producer, creationDate;
    };
    const Case cases[] = {
        {"everything",
         {"capture.dump", "CH1, ZCH1, POD1", "velumar 2.1", "2024-05-17T09:30:00Z"},
         "capture.dump",
         "CH1, ZCH1, POD1",
         "velumar 2.1",
         "2024-05-17T09:30:00Z"},
        {"nothing", {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"a name with what a literal string escapes",
         {R"(a (b) \c\ ).dump)", "", "", ""},
         R"(a (b) \c\ ).dump)",
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"UTF-8 beyond ASCII and beyond 16 bits",
         {"Grüße \xE2\x98\x83 \xF0\x9D\x84\x9E.dump", "", "", ""},
         "Grüße \xE2\x98\x83 \xF0\x9D\x84\x9E.dump",
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"a name that is not UTF-8 reads as Latin-1",
         {"Messung\xE4.dump", "", "", ""},
         "Messung\xC3\xA4.dump",
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"control characters left out",
         {"Mess\tung\x01\x7F\xC2\x85.dump", "", "", ""},
         "Messung.dump",
         std::nullopt,
         std::nullopt,
         std::nullopt},
        {"a time with an offset, and one that is no time",
         {"", "", "", "2024-05-17T09:30:00.25+02:00"},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         "2024-05-17T09:30:00+02"},
        {"no time", {"x", "", "", "yesterday"}, "x", std::nullopt, std::nullopt, std::nullopt},
    };
    const ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen::PdfCanvas canvas = screen::beginPdf(8, 8);
        const std::string document = screen::finishPdf(canvas, screen::kBlack, c.description);
        EXPECT_EQ(read(folder, document, VELUMAR_QPDF, "--check").status, 0);
        const ToolRun info = read(folder, document, VELUMAR_PDFINFO, "-isodates");
        ASSERT_EQ(info.status, 0) << info.out;
        EXPECT_EQ(infoLine(info.out, "Title"), c.title);
        EXPECT_EQ(infoLine(info.out, "Subject"), c.subject);
        EXPECT_EQ(infoLine(info.out, "Producer"), c.producer);
        EXPECT_EQ(infoLine(info.out, "CreationDate"), c.creationDate);
    }
}

TEST(PdfDocument, WithoutADescriptionNoInformationDictionary) {
    screen::PdfCanvas canvas = screen::beginPdf(8, 8);
    const std::string document = screen::finishPdf(canvas, screen::kBlack, {});
    EXPECT_EQ(document.find("/Info"), std::string::npos);
    EXPECT_EQ(document.find("/Producer"), std::string::npos);
}

// A picture in a document stays small: the busiest sample's file is a fifth of this.
constexpr std::size_t kMostBytes = 100 * 1024;

// Every sample at every size and in both colour modes: the file as the program writes it, drawn
// by pdftoppm at the native size, shows the picture, and stays small.
TEST(PdfOutput, RasterisedAtNativeSizeItShowsThePicture) {
    const ScratchFolder folder;
    for (const char* name : testsupport::kSampleNames) {
        const std::vector<std::uint8_t> file =
            testsupport::readBytes(fs::path(VELUMAR_SAMPLES_DIR) / (std::string(name) + ".dump"));
        ASSERT_FALSE(file.empty()) << name;
        const auto length = static_cast<std::int64_t>(file.size());
        for (const testsupport::RenderMode& mode : testsupport::kRenderModes) {
            SCOPED_TRACE(std::string(name) + ", " + mode.name);
            const answer::AnswerResult picture = answer::renderAnswerFile(file, mode.options);
            const answer::AnswerResult drawn =
                answer::renderAnswerFilePdf(file, length, mode.options);
            ASSERT_TRUE(picture.image);
            ASSERT_TRUE(drawn.pdf);
            const std::vector<std::uint8_t> pdf = picture::encodePdf(*drawn.pdf);
            const ScreenImage page = rasterised(folder, std::string(pdf.begin(), pdf.end()));
            ASSERT_EQ(page.width, picture.image->width);
            ASSERT_EQ(page.height, picture.image->height);
            const Colour background = mode.options.blackWhite ? screen::kWhite : screen::kBlack;
            const double missing = testsupport::unmatchedShare(*picture.image, page, background);
            const double extra = testsupport::unmatchedShare(page, *picture.image, background);
            std::cout << "pdf match " << name << ", " << mode.name << ": " << 100.0 * missing
                      << " % of the PNG's drawn pixels unmatched, " << 100.0 * extra
                      << " % of the PDF's; " << pdf.size() << " bytes\n";
            EXPECT_LE(missing, testsupport::kMostUnmatched);
            EXPECT_LE(extra, testsupport::kMostUnmatched);
            EXPECT_LT(pdf.size(), kMostBytes);
        }
    }
}

// The command line writes the file of the format's row, named after its input, its sources and
// its time, for -o NAME.pdf, -f pdf and --out-dir alike; with --no-metadata it says nothing
// about itself and is the same file every time.
TEST(PdfOutput, VelumarRenderWritesIt) {
    const ScratchFolder folder;
    const std::vector<std::uint8_t> bytes =
        testsupport::readBytes(fs::path(VELUMAR_SAMPLES_DIR) / "two_channel.dump");
    const fs::path input = folder.write("capture.dump", bytes);
    // 2026-03-04T05:06:07Z.
    constexpr std::chrono::seconds kWritten{1772600767};
    fs::last_write_time(input,
                        std::chrono::file_clock::from_sys(std::chrono::sys_seconds{kWritten}));
    const auto render = [&](const std::string& arguments) {
        const std::string command =
            std::string(VELUMAR_PROGRAM) + " render -s 768 " + arguments + " " + quoted(input);
        return std::system(command.c_str());
    };
    for (const std::string& arguments :
         {"-o " + quoted(folder / "a.pdf"), "-f pdf -o " + quoted(folder / "b.out"),
          "-f pdf --out-dir " + quoted(folder.path),
          "--no-metadata -o " + quoted(folder / "bare.pdf")}) {
        SCOPED_TRACE(arguments);
        ASSERT_EQ(render(arguments), 0);
    }
    const answer::AnswerResult drawn = answer::renderAnswerFilePdf(
        bytes, static_cast<std::int64_t>(bytes.size()), {.size = screen::ScreenSize::Medium});
    ASSERT_TRUE(drawn.pdf);
    const cli::PictureOrigin origin =
        cli::originOf(input, bytes, std::chrono::sys_seconds{kWritten});
    const std::vector<std::uint8_t> want = picture::encodePdf(*drawn.pdf, cli::pngTexts(origin));
    for (const char* name : {"a.pdf", "b.out", "capture.pdf"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(testsupport::readBytes(folder / name) == want);
    }
    const ToolRun info =
        read(folder, testsupport::readAll(folder / "a.pdf"), VELUMAR_PDFINFO, "-isodates");
    EXPECT_EQ(infoLine(info.out, "Title"), "capture.dump");
    EXPECT_EQ(infoLine(info.out, "Subject"), cli::traceSources(bytes));
    EXPECT_EQ(infoLine(info.out, "CreationDate"), "2026-03-04T05:06:07Z");
    EXPECT_EQ(infoLine(info.out, "Page size"), "576 x 576 pts");

    const std::vector<std::uint8_t> bare = testsupport::readBytes(folder / "bare.pdf");
    EXPECT_TRUE(bare == picture::encodePdf(*drawn.pdf));
    fs::last_write_time(input, fs::file_time_type::clock::now());
    ASSERT_EQ(render("--no-metadata -o " + quoted(folder / "again.pdf")), 0);
    EXPECT_TRUE(testsupport::readBytes(folder / "again.pdf") == bare);
}

// What pdftotext reads of the document, page `first` to page `last` (0: to the end).
std::string textOf(const ScratchFolder& folder, const std::string& document, int first = 1,
                   int last = 0) {
    const std::string range =
        "-f " + std::to_string(first) + (last > 0 ? " -l " + std::to_string(last) : "");
    const fs::path in =
        folder.write("text.pdf", std::vector<std::uint8_t>(document.begin(), document.end()));
    const std::string command = std::string(VELUMAR_PDFTOTEXT) + " " + range + " " + quoted(in) +
                                " " + quoted(folder / "text.txt");
    if (std::system(command.c_str()) != 0) return {};
    return testsupport::readAll(folder / "text.txt");
}

// The lines of a text that hold anything, in order.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\f')) line.pop_back();
        while (!line.empty() && line.front() == '\f') line.erase(0, 1);
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The picture's place on page `page` of the document, drawn by pdftoppm at the resolution
// that gives each of the picture's pixels one of the raster's.
ScreenImage placedPicture(const ScratchFolder& folder, const std::string& document,
                          const screen::PdfPlacement& place, std::int32_t width,
                          std::int32_t height, int page = 1) {
    const fs::path in =
        folder.write("placed.pdf", std::vector<std::uint8_t>(document.begin(), document.end()));
    const double dpi = 72.0 / place.pixel;
    const auto x = static_cast<long>(std::lround(place.left / place.pixel));
    const auto y = static_cast<long>(std::lround(place.top / place.pixel));
    const std::string command =
        std::string(VELUMAR_PDFTOPPM) + " -r " + std::to_string(dpi) + " -f " +
        std::to_string(page) + " -l " + std::to_string(page) + " -x " + std::to_string(x) + " -y " +
        std::to_string(y) + " -W " + std::to_string(width) + " -H " + std::to_string(height) +
        " -aa no -aaVector no -png -singlefile " + quoted(in) + " " + quoted(folder / "placed");
    if (std::system(command.c_str()) != 0) return {};
    return testsupport::decodePng(testsupport::readBytes(folder / "placed.png"));
}

// The share of drawn pixels each way that the other raster does not match within a pixel.
void expectNearlyThePicture(const ScreenImage& picture, const ScreenImage& page,
                            Colour background) {
    ASSERT_EQ(page.width, picture.width);
    ASSERT_EQ(page.height, picture.height);
    EXPECT_LE(testsupport::unmatchedShare(picture, page, background), testsupport::kMostUnmatched);
    EXPECT_LE(testsupport::unmatchedShare(page, picture, background), testsupport::kMostUnmatched);
}

// A picture on each paper, every size: the page the paper's size, sound, the caption read
// back in order with the characters WinAnsi has and "?" for the rest, the escapes a literal
// string needs, and the picture at its place as the PNG shows it.
TEST(PdfPaper, ThePictureCentredWithItsCaptionBelow) {
    struct Paper {
        screen::PdfPaper paper;
        const char* pageSize;
    };
    const Paper papers[] = {{screen::kA4Paper, "595 x 842 pts (A4)"},
                            {screen::kLetterPaper, "612 x 792 pts (letter)"}};
    const std::vector<std::string> caption = {
        "Messung (3) \\ a.dump",
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x80\x93 \xE2\x80\x9Ez\xE2\x80\x9C \xE2\x82\xAC",
        "Schneemann \xE2\x98\x83 und\x01 so", "Latin-1 \xE4", ") Tj ET (x"};
    const std::vector<std::string> readBack = {
        "Messung (3) \\ a.dump",
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x80\x93 \xE2\x80\x9Ez\xE2\x80\x9C \xE2\x82\xAC",
        "Schneemann ? und so", "Latin-1 \xC3\xA4", ") Tj ET (x"};
    const std::vector<std::uint8_t> file =
        testsupport::readBytes(fs::path(VELUMAR_SAMPLES_DIR) / "busy_screen.dump");
    const ScratchFolder folder;
    for (const Paper& paper : papers) {
        for (const testsupport::RenderMode& mode : testsupport::kRenderModes) {
            SCOPED_TRACE(std::string(paper.pageSize) + ", " + mode.name);
            const answer::AnswerResult picture = answer::renderAnswerFile(file, mode.options);
            const answer::AnswerResult drawn = answer::renderAnswerFilePdf(
                file, static_cast<std::int64_t>(file.size()), mode.options);
            ASSERT_TRUE(picture.image);
            ASSERT_TRUE(drawn.pdf);
            const screen::PdfSheet sheet = screen::paperSheet(*drawn.pdf, paper.paper, caption);
            const std::vector<std::uint8_t> pdf = picture::encodePdf(std::span(&sheet, 1));
            const std::string document(pdf.begin(), pdf.end());

            const ToolRun check = read(folder, document, VELUMAR_QPDF, "--check");
            EXPECT_EQ(check.status, 0) << check.out;
            EXPECT_EQ(check.out.find("WARNING"), std::string::npos) << check.out;
            const ToolRun info = read(folder, document, VELUMAR_PDFINFO);
            EXPECT_EQ(infoLine(info.out, "Pages"), "1");
            EXPECT_EQ(infoLine(info.out, "Page size"), paper.pageSize);
            EXPECT_EQ(linesOf(textOf(folder, document)), readBack);

            const screen::PdfPlacement place = screen::placementOn(
                paper.paper, drawn.pdf->width, drawn.pdf->height, caption.size());
            EXPECT_NEAR(place.left * 2 + place.pixel * drawn.pdf->width, paper.paper.width, 1e-6);
            EXPECT_GE(place.left, 72.0 - 1e-6);
            EXPECT_LE(place.pixel, 0.75);
            const Colour background = mode.options.blackWhite ? screen::kWhite : screen::kBlack;
            expectNearlyThePicture(
                *picture.image,
                placedPicture(folder, document, place, drawn.pdf->width, drawn.pdf->height),
                background);
        }
    }
}

// The command line: --page puts one picture on paper; several inputs and one -o NAME.pdf make
// a report of every sample and a file that cannot be read, a page each in the order given,
// each caption its input's, the unreadable one's page saying why and the exit status that one
// failed; any other format with several inputs and one -o, and --page for a PNG, stay usage
// errors.
TEST(PdfOutput, VelumarRenderWritesAReport) {
    const ScratchFolder folder;
    std::vector<fs::path> inputs;
    std::string arguments;
    // 2026-03-04T05:06:07Z.
    constexpr std::chrono::seconds kWritten{1772600767};
    for (const char* name : testsupport::kSampleNames) {
        const fs::path input = folder.write(
            std::string(name) + ".dump",
            testsupport::readBytes(fs::path(VELUMAR_SAMPLES_DIR) / (std::string(name) + ".dump")));
        fs::last_write_time(input,
                            std::chrono::file_clock::from_sys(std::chrono::sys_seconds{kWritten}));
        inputs.push_back(input);
        arguments += " " + quoted(input);
    }
    const fs::path missing = folder / "missing.dump";
    // The failing input in the middle: the pages after it keep their places.
    const std::string withMissing = " " + quoted(inputs[0]) + " " + quoted(missing) +
                                    arguments.substr(quoted(inputs[0]).size() + 1);
    const auto velumar = [&](const std::string& options) {
        const std::string command =
            std::string(VELUMAR_PROGRAM) + " render " + options + " 2>" + quoted(folder / "errors");
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    ASSERT_EQ(velumar("-s 768 -j 3 -o " + quoted(folder / "report.pdf") + withMissing), 1);
    EXPECT_NE(testsupport::readAll(folder / "errors").find("missing.dump"), std::string::npos);
    const std::string report = testsupport::readAll(folder / "report.pdf");
    const ToolRun check = read(folder, report, VELUMAR_QPDF, "--check");
    EXPECT_EQ(check.status, 0) << check.out;
    const ToolRun info = read(folder, report, VELUMAR_PDFINFO, "-isodates");
    EXPECT_EQ(infoLine(info.out, "Pages"), std::to_string(inputs.size() + 1));
    EXPECT_EQ(infoLine(info.out, "Page size"), "595 x 842 pts (A4)");
    EXPECT_EQ(infoLine(info.out, "Title"), "report.pdf");

    std::vector<fs::path> order = inputs;
    order.insert(order.begin() + 1, missing);
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i].filename().string());
        const int page = static_cast<int>(i) + 1;
        const std::vector<std::string> lines = linesOf(textOf(folder, report, page, page));
        ASSERT_GE(lines.size(), 2u);
        if (order[i] == missing) {
            EXPECT_EQ(lines[0], missing.string());
            EXPECT_EQ(lines[1].rfind("No picture: cannot open it", 0), 0u) << lines[1];
            continue;
        }
        const std::vector<std::uint8_t> bytes = testsupport::readBytes(order[i]);
        const std::vector<std::string> want = {order[i].filename().string(),
                                               "Captured 2026-03-04 05:06:07 UTC",
                                               "Sources: " + cli::traceSources(bytes)};
        EXPECT_EQ(lines, want);
        const answer::AnswerResult picture =
            answer::renderAnswerFile(bytes, {.size = screen::ScreenSize::Medium});
        ASSERT_TRUE(picture.image);
        const screen::PdfPlacement place = screen::placementOn(
            screen::kA4Paper, picture.image->width, picture.image->height, want.size());
        expectNearlyThePicture(
            *picture.image,
            placedPicture(folder, report, place, picture.image->width, picture.image->height, page),
            screen::kBlack);
    }

    ASSERT_EQ(velumar("--page letter --no-metadata -o " + quoted(folder / "one.pdf") + " " +
                      quoted(inputs[0])),
              0);
    const std::string one = testsupport::readAll(folder / "one.pdf");
    EXPECT_EQ(infoLine(read(folder, one, VELUMAR_PDFINFO).out, "Page size"),
              "612 x 792 pts (letter)");
    EXPECT_EQ(linesOf(textOf(folder, one)),
              (std::vector<std::string>{
                  "busy_screen.dump",
                  "Sources: " + cli::traceSources(testsupport::readBytes(inputs[0]))}));
    ASSERT_EQ(velumar("--page letter -o " + quoted(folder / "letter.pdf") + arguments), 0);
    EXPECT_EQ(
        infoLine(read(folder, testsupport::readAll(folder / "letter.pdf"), VELUMAR_PDFINFO).out,
                 "Page size"),
        "612 x 792 pts (letter)");

    for (const std::string& refused :
         {"-o " + quoted(folder / "all.png") + arguments,
          "-o " + quoted(folder / "all.svg") + arguments,
          "--page a4 -o " + quoted(folder / "one.png") + " " + quoted(inputs[0]),
          "--page a5 -o " + quoted(folder / "one.pdf") + " " + quoted(inputs[0])}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(velumar(refused), 2);
    }
    EXPECT_FALSE(fs::exists(folder / "all.png"));
    EXPECT_FALSE(fs::exists(folder / "all.svg"));
}

TEST(PdfDate, FromRfc3339) {
    struct Case {
        const char* time;
        std::optional<std::string> date;
    };
    const Case cases[] = {
        {"2024-05-17T09:30:00Z", "D:20240517093000Z"},
        {"2024-05-17t09:30:00z", "D:20240517093000Z"},
        {"2024-05-17 09:30:00Z", "D:20240517093000Z"},
        {"2024-05-17T09:30:00.123Z", "D:20240517093000Z"},
        {"2024-05-17T09:30:00+02:00", "D:20240517093000+02'00'"},
        {"2024-05-17T09:30:00-09:30", "D:20240517093000-09'30'"},
        {"", std::nullopt},
        {"2024-05-17T09:30:00", std::nullopt},
        {"2024-05-17T09:30:00.Z", std::nullopt},
        {"2024-05-17T09:30:00+0200", std::nullopt},
        {"2024-05-17T09:30:00+02:00x", std::nullopt},
        {"2024-5-17T09:30:00Z", std::nullopt},
        {"2024-05-17X09:30:00Z", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(screen::pdfDate(c.time), c.date) << c.time;
}

}  // namespace
