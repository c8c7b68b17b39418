// The contact sheet's pieces that need no browser: the order of the cards, the badge each file
// gets, and outside text (file names, reasons) kept from changing what the page does.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "cli/program.h"
#include "cli/sheet_command.h"
#include "files/load_answer.h"
#include "picture/formats.h"
#include "picture/html_sheet.h"
#include "tests/support/damage.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using cli::SheetInput;
using cli::SheetOrder;
using picture::Badge;

// Counts from the clock's epoch, so at(50) is earlier than at(300). The tests depend on the order
// of these times, not on the dates they fall on.
cli::Clock::time_point at(int seconds) { return cli::Clock::time_point{} + std::chrono::seconds(seconds); }

// Without seconds, captured is left as SheetInput makes it, which stands for a file whose capture
// time is unknown. With them, 50 becomes a time 50 seconds after the epoch.
SheetInput input(std::string path, std::optional<int> seconds) {
    SheetInput in;
    in.path = path;
    // The name is the last part of the path: "a/tie.dump" and "b/tie.dump" share the name
    // "tie.dump" and differ in path alone, which is what the tie cases below need.
    in.name = fs::path(path).filename().string();
    if (seconds) in.captured = at(*seconds);
    return in;
}

std::vector<std::string> pathsOf(const std::vector<SheetInput>& inputs) {
    std::vector<std::string> paths;
    for (const SheetInput& in : inputs) paths.push_back(in.path.string());
    return paths;
}

TEST(SheetOrder, ByCaptureTimeThenNameWithUnknownTimesLast) {
    // Three files share the time 100. Their names decide first: "tie.dump" sorts before
    // "tie_b.dump" because '.' comes before '_'. The two named "tie.dump" are then settled by
    // path, a before b. "0/unknown2.dump" has the smallest path yet comes last, so the name must
    // outrank the path among the unknown times too.
    const std::vector<SheetInput> given{
        input("b/late.dump", 300),   input("a/unknown.dump", std::nullopt),
        input("b/tie.dump", 100),    input("a/early.dump", 50),
        input("a/tie.dump", 100),    input("b/tie_b.dump", 100),
        input("0/unknown2.dump", std::nullopt),
    };
    struct Case {
        SheetOrder order;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {SheetOrder::CaptureTime,
         {"a/early.dump", "a/tie.dump", "b/tie.dump", "b/tie_b.dump", "b/late.dump",
          "a/unknown.dump", "0/unknown2.dump"}},
        {SheetOrder::Name,
         {"a/early.dump", "b/late.dump", "a/tie.dump", "b/tie.dump", "b/tie_b.dump",
          "a/unknown.dump", "0/unknown2.dump"}},
    };
    for (const Case& c : cases) {
        // orderInputs sorts in place, so every case works on a copy and the given list stays in
        // its first order for the next one.
        std::vector<SheetInput> inputs = given;
        cli::orderInputs(inputs, c.order);
        EXPECT_EQ(pathsOf(inputs), c.expected);
        // The arguments' order does not show through.
        std::vector<SheetInput> reversed(given.rbegin(), given.rend());
        // Reversing swaps the two files named "tie.dump". A sort that left equal names in the
        // order they came would give different results for the two lists, so both must match the
        // same expectation.
        cli::orderInputs(reversed, c.order);
        EXPECT_EQ(pathsOf(reversed), c.expected);
    }
}

// Each kind of file through the load step and the SVG drawing, as the sheet takes it.
TEST(SheetBadge, EachKindOfFileGetsItsBadgeAndReason) {
    // One capture is the source of all the damaged variants, so the cases differ by the damage and
    // by the repair switch, not by what was recorded.
    const testsupport::ByteVector capture = testsupport::realisticCapture(2, 1000);
    struct Case {
        const char* name;
        testsupport::ByteVector bytes;  // written unless the file is to be missing
        bool write;
        bool repair;
        Badge badge;
        std::string reasonStart;  // "": no reason
    };
    const Case cases[] = {
        {"sound", capture, true, true, Badge::Sound, ""},
        {"restored", testsupport::addCarriageReturns(capture), true, true, Badge::Restored,
         "a CR added before every line feed"},
        {"restorable, not repaired", testsupport::addCarriageReturns(capture), true, false,
         Badge::NoPicture, "not a display dump"},
        {"lossy", testsupport::clearTopBit(capture), true, true, Badge::Damaged,
         "the top bit of every byte cleared"},
        {"cut short", testsupport::firstBytes(capture, 200), true, true, Badge::NoPicture,
         "the file is cut short"},
        {"foreign", testsupport::bytesOf("GIF89a...."), true, true, Badge::NoPicture,
         "a GIF picture, not an answer file"},
        {"empty", {}, true, true, Badge::NoPicture, "the file is empty"},
        {"missing", {}, false, true, Badge::NoPicture, "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case keeps an in.dump of an earlier case from being found by the
        // "missing" one.
        const testsupport::ScratchFolder folder;
        if (c.write) folder.write("in.dump", c.bytes);
        // The repair switch is what separates two of the cases: the same bytes with added carriage
        // returns are Restored with it and give no picture without it.
        const files::LoadedAnswer file = files::loadAnswer(folder / "in.dump", {c.repair});
        answer::AnswerResult result;
        // A file that could not be loaded, or is no answer, is not drawn. The result then stays as
        // constructed, and verdictOf has to find badge and reason from the loaded file.
        if (file && file.diagnosis.verdict != answer::Verdict::NotAnAnswer)
            result = picture::drawFor(picture::Format::Svg, file.read.bytes, file.read.length, {},
                                      {});
        const cli::CardVerdict verdict = cli::verdictOf(file, result);
        EXPECT_EQ(picture::badgeLabel(verdict.badge), picture::badgeLabel(c.badge));
        if (c.reasonStart.empty()) {
            EXPECT_EQ(verdict.reason, "");
        } else {
            // Comparing the beginning lets the reason go on with details. A reason shorter than
            // the expected start is no problem for substr at position 0; it compares unequal and
            // the test fails.
            EXPECT_EQ(verdict.reason.substr(0, c.reasonStart.size()), c.reasonStart)
                << verdict.reason;
        }
    }
}

// The name reaches the page in three places, the visible span, the alt text and the tooltip, and
// each must carry the same escaped form.
TEST(SheetCard, OutsideTextShowsAsTextAndNeverAsMarkup) {
    struct Case {
        std::string name;
        std::string shown;  // as it stands in the page's text
    };
    // The byte E9 before a '.' is not valid UTF-8, so it becomes the pair C3 A9, while a name that
    // already holds C3 A9 must not be encoded twice. The literal with \x1B is split in two because
    // a following 'b' would be read as another hex digit.
    const Case cases[] = {
        {"<b>&\"x.dump", "&lt;b&gt;&amp;&quot;x.dump"},
        {"it's.dump", "it&apos;s.dump"},
        {"caf\xE9.dump", "caf\xC3\xA9.dump"},  // not UTF-8: read as Latin-1
        {"caf\xC3\xA9.dump", "caf\xC3\xA9.dump"},
        {"a\x01\x1B" "b.dump", "ab.dump"},  // control characters left out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picture::SheetCard card;
        card.name = c.name;
        card.badge = Badge::Damaged;
        card.reason = c.name + " is \"odd\"";
        // The drawing's title holds the escaped form, as a real one would, so the search for "<b>"
        // over the whole card covers name, reason and picture together.
        card.svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"><title>" + c.shown + "</title></svg>";
        const std::string html = picture::sheetCardHtml(card, 3);
        EXPECT_NE(html.find("<span class=\"name\">" + c.shown + "</span>"), std::string::npos)
            << html;
        EXPECT_NE(html.find("alt=\"" + c.shown + "\""), std::string::npos) << html;
        EXPECT_NE(html.find("title=\"" + c.shown + " is &quot;odd&quot;\""), std::string::npos)
            << html;
        EXPECT_EQ(html.find("<b>"), std::string::npos);
    }
}

// Turns "%3C" back into '<': two characters after the '%' are read as base 16, then i += 2 and the
// loop's own ++i step over all three. A '%' with nothing after it makes stoi throw, which fails
// the test.
std::string percentDecoded(std::string_view url) {
    std::string out;
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%') {
            out += static_cast<char>(std::stoi(std::string(url.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += url[i];
        }
    }
    return out;
}

TEST(SheetCard, PictureIsADataUrlThatHoldsItsDocumentExactly) {
    // The sample holds both kinds of quote, angle brackets, '&', '#', line feeds, non-ASCII bytes
    // and a bare '%'. If that last one were left as it is, "50% c" would decode to something else
    // and the round trip would fail.
    const std::string svg =
        "<?xml version=\"1.0\"?>\n<svg a='1'><title>&lt;b&gt; 50% caf\xC3\xA9</title>"
        "<path fill=\"#ffff00\" d=\"M1 2h3\"/></svg>\n";
    const std::string url = picture::svgDataUrl(svg);
    // rfind with position 0 looks at the start alone. It is an ASSERT because the substr below
    // cuts off exactly the length of this prefix.
    ASSERT_EQ(url.rfind("data:image/svg+xml,", 0), 0u);
    // Nothing that would end the attribute, start a reference or end the URL early.
    EXPECT_EQ(url.find_first_of("\"'<>&#\n"), std::string::npos) << url;
    EXPECT_EQ(percentDecoded(url.substr(std::string_view("data:image/svg+xml,").size())), svg);

    // A card without a picture puts its reason where the image would be, so the reason must be
    // escaped there as well and no img element may appear.
    picture::SheetCard none;
    none.name = "cut.dump";
    none.badge = Badge::NoPicture;
    none.reason = "the file is cut short: <b>";
    const std::string html = picture::sheetCardHtml(none, 1);
    EXPECT_EQ(html.find("<img"), std::string::npos);
    EXPECT_NE(html.find("<div class=\"none\">the file is cut short: &lt;b&gt;</div>"),
              std::string::npos)
        << html;
}

int velumar(std::vector<std::string> arguments) {
    // The program name goes in before the pointers are taken: insert can move the strings, and
    // argv points into them until runVelumar returns.
    arguments.insert(arguments.begin(), "velumar");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    return cli::runVelumar("velumar", static_cast<int>(argv.size()), argv.data());
}

// A card's picture is the SVG render writes of the file with the same size, title and colour
// options: a printed sheet can be black on white, and small.
TEST(SheetCard, PictureIsDrawnWithTheSizeTitleAndColourAsked) {
    const testsupport::ScratchFolder folder;
    const std::string sample = std::string(VELUMAR_SAMPLES_DIR) + "/two_channel.dump";
    const std::vector<std::vector<std::string>> views = {{}, {"--bw"}, {"--no-title", "-s", "512"}};
    std::vector<std::string> cards;
    for (const std::vector<std::string>& view : views) {
        SCOPED_TRACE(view.empty() ? "default" : view.front());
        std::vector<std::string> sheet = {"sheet", sample, "-o", (folder / "sheet.html").string()};
        std::vector<std::string> render = {"render", "-f", "svg", sample,
                                           "-o", (folder / "card.svg").string()};
        sheet.insert(sheet.end(), view.begin(), view.end());
        render.insert(render.end(), view.begin(), view.end());
        // Both files are overwritten for every view. Going on after a failed command would compare
        // the pages left by the view before.
        ASSERT_EQ(velumar(sheet), 0);
        ASSERT_EQ(velumar(render), 0);
        const std::string html = testsupport::readAll(folder / "sheet.html");
        constexpr std::string_view kUrl = "src=\"data:image/svg+xml,";
        const std::size_t start = html.find(kUrl);
        ASSERT_NE(start, std::string::npos);
        // The URL holds no double quote, as the data URL test checks, so the next one closes the
        // attribute. The text between is end - start less the length of the prefix.
        const std::size_t end = html.find('"', start + kUrl.size());
        cards.push_back(percentDecoded(
            std::string_view(html).substr(start + kUrl.size(), end - start - kUrl.size())));
        EXPECT_EQ(cards.back(), testsupport::readAll(folder / "card.svg"));
    }
    // Without these two checks the test would also pass if both commands ignored the options.
    EXPECT_NE(cards[0], cards[1]);
    EXPECT_NE(cards[0], cards[2]);
}

TEST(SheetPage, GroupsCardsIntoPrintedPagesUnderAPolicyThatFetchesNothing) {
    // The page count rounds up: 13 cards at 6 a page give 6 + 6 + 1, so 3 pages, while 12 give
    // exactly 2 with no empty page after them.
    for (const auto& [cards, perPage, pages] :
         {std::tuple{13, 6, 3}, std::tuple{12, 6, 2}, std::tuple{1, 6, 1}, std::tuple{5, 1, 5}}) {
        SCOPED_TRACE(std::to_string(cards) + " cards, " + std::to_string(perPage) + " a page");
        const std::vector<std::string> html(static_cast<std::size_t>(cards), "<figure></figure>\n");
        const std::string page = picture::sheetHtml({"<t>", "velumar", perPage}, html);
        std::size_t sections = 0;
        for (std::size_t at = page.find("<section"); at != std::string::npos;
             at = page.find("<section", at + 1))
            ++sections;
        EXPECT_EQ(sections, static_cast<std::size_t>(pages));
        // Everything is forbidden except images from data URLs, which is the form the cards'
        // pictures have.
        EXPECT_NE(page.find("content=\"default-src 'none'; img-src data:;"), std::string::npos);
        EXPECT_NE(page.find("<title>&lt;t&gt;</title>"), std::string::npos);
    }
}

}  // namespace
