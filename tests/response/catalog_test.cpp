/*
 * Checks how a list of source names is taken out of raw bytes and split. catalogText cuts a byte
 * range to text, ending at the first zero byte, and splitCatalog turns that text into entries and
 * a separate probe name. trimChars, which strips a given set of characters from both ends, is
 * tested by itself. The last test joins the first two steps, to show that a field behind a zero
 * byte never reaches the split.
 */
#include "response/catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using response::catalogText;
using response::splitCatalog;
using response::trimChars;

using Names = std::vector<std::string>;

// The view carries its own length, so zero bytes inside the text are copied too.
std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(TrimChars, DropsSetCharactersAtBothEndsOnly) {
    struct Case {
        const char* name;
        std::string text;
        std::string set;
        std::string want;
    };
    // Text made up only of set characters must come out empty, so the trimming from the two ends
    // has to stop where they meet. In "aCH1A" only the small a goes, because case counts.
    const Case cases[] = {
        {"empty text", "", " ", ""},
        {"one character of the set", " ", " ", ""},
        {"one character outside the set", "x", " ", "x"},
        {"only set characters", "\r\n\t \n", " \t\r\n", ""},
        {"blanks at both ends", "  CH1  ", " ", "CH1"},
        {"characters inside stay", " \tCH1 \t CH2\t ", " \t", "CH1 \t CH2"},
        {"mixed set at the ends", "\r\n\tCH1\n\r", " \t\r\n", "CH1"},
        {"empty set trims nothing", " CH1 ", "", " CH1 "},
        {"comparison is by character code", "aCH1A", "a", "CH1A"},
        {"set characters inside only", "CaH", "a", "CaH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trimChars(c.text, c.set), c.want);
    }
}

TEST(SplitCatalog, FollowsTheFieldRules) {
    // podName holds the last probe name met among the fields taken, and stays empty when there is
    // none; the probe never shows up in entries.
    struct Case {
        const char* name;
        std::string text;
        Names entries;
        std::string podName;
    };
    // Trimming applies to the text as a whole, not to each field, so " CH2" keeps its blank and "
    // POD1" fails the exact match that makes a probe. The limit of ten counts fields, not entries:
    // with POD1 as the second of twelve fields, A10 is the last one taken and only nine entries
    // remain. An empty field stops the split, so CH2 in "CH1,,CH2" is lost.
    const Case cases[] = {
        {"line end after the list is trimmed", "CH1,CH2\r\n", {"CH1", "CH2"}, ""},
        {"leading blanks and tabs are trimmed", " \t\r\nCH1,CH2", {"CH1", "CH2"}, ""},
        {"a blank inside a field is kept", "CH1, CH2", {"CH1", " CH2"}, ""},
        {"a blank before a comma is kept", "CH1 ,CH2", {"CH1 ", "CH2"}, ""},
        {"a tab between two names stays in the field", "CH1\tCH2", {"CH1\tCH2"}, ""},
        {"an empty field ends the split", "CH1,,CH2", {"CH1"}, ""},
        {"a leading comma gives nothing", ",CH1", {}, ""},
        {"a lone comma gives nothing", ",", {}, ""},
        {"a trailing comma adds nothing", "CH1,CH2,", {"CH1", "CH2"}, ""},
        {"a single name", "MA1", {"MA1"}, ""},
        {"the logic probe is no entry", "POD1,CH1", {"CH1"}, "POD1"},
        {"a later probe name replaces an earlier one", "POD1,ZPOD1", {}, "ZPOD1"},
        {"and the other way round", "ZPOD1,CH1,POD1", {"CH1"}, "POD1"},
        {"the probe name is case-sensitive", "pod1,CH1", {"pod1", "CH1"}, ""},
        {"a probe name with a blank is an entry", "CH1, POD1", {"CH1", " POD1"}, ""},
        {"unknown names stay in the list", "CH1,FOO,ch2", {"CH1", "FOO", "ch2"}, ""},
        {"ten fields are all taken",
         "A1,A2,A3,A4,A5,A6,A7,A8,A9,A10",
         {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10"},
         ""},
        {"twelve names give the first ten",
         "A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12",
         {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10"},
         ""},
        {"the probe counts toward the ten",
         "A1,POD1,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12",
         {"A1", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10"},
         "POD1"},
        {"a probe in field eleven is not looked at",
         "A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,POD1",
         {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10"},
         ""},
        {"empty text", "", {}, ""},
        {"only blanks, tabs and line ends", " \t\r\n \r\n", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto catalog = splitCatalog(c.text);
        // Compares order as well as content: entries stay in the order of the text.
        EXPECT_EQ(catalog.entries, c.entries);
        EXPECT_EQ(catalog.podName, c.podName);
    }
}

TEST(CatalogText, TakesTheBytesUpToTheFirstZero) {
    struct Case {
        const char* name;
        std::string bytes;
        std::int64_t start;
        std::int64_t length;
        std::string want;
    };
    // Texts with a zero inside are built with an explicit length, because a string made from the
    // bare literal would end at that zero. A range is cut to the buffer: start 2 and length 40 on
    // five bytes leave the three of "CH1".
    const Case cases[] = {
        {"the whole range", "..CH1,CH2..", 2, 7, "CH1,CH2"},
        {"a zero byte ends the text", std::string("CH1,CH2\0,MA1", 12), 0, 12, "CH1,CH2"},
        {"a zero byte first gives nothing", std::string("\0CH1", 4), 0, 4, ""},
        {"length 0", "CH1", 0, 0, ""},
        {"negative length", "CH1", 0, -4, ""},
        {"one byte", "..C..", 2, 1, "C"},
        {"a length past the buffer stops at its end", "..CH1", 2, 40, "CH1"},
        {"a start past the buffer gives nothing", "CH1", 5, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = bytesOf(c.bytes);
        EXPECT_EQ(catalogText(bytes, c.start, c.length), c.want);
    }
}

TEST(CatalogText, ZeroByteHidesTheFieldsAfterIt) {
    // The length 15 counts the zero byte and the line end, so POD1 really is in the buffer and
    // inside the range asked for.
    const auto bytes = bytesOf(std::string_view("CH1,CH2\0,POD1\r\n", 15));
    const auto catalog =
        splitCatalog(catalogText(bytes, 0, static_cast<std::int64_t>(bytes.size())));
    // The split sees only "CH1,CH2", as the text was cut before any comma was looked at.
    EXPECT_EQ(catalog.entries, (Names{"CH1", "CH2"}));
    EXPECT_EQ(catalog.podName, "") << "POD1 lies after the zero byte";
}

}  // namespace
