// Windows's rules for names, as plain rules on letters: the same answers on every system.
#include "files/windows_names.h"

#include <gtest/gtest.h>

#include <string>

#include "files/name_errors.h"
#include "files/path_text.h"

namespace files {
namespace {

namespace fs = std::filesystem;

// Pins down which names Windows would refuse, using functions that only look at the letters, so no
// file is touched. isReservedDeviceName judges a single name: case, an extension, trailing blanks
// and a colon do not hide a device, while a leading blank or a second digit makes an ordinary
// name. windowsNameProblem and windowsInputNameProblem judge whole paths, for writing and for
// reading, and return an error code. The last test holds the wording and identity of the codes
// made for this purpose.
TEST(IsReservedDeviceName, KnowsTheDevicesInEveryDisguise) {
    struct Case {
        std::u16string_view name;
        bool reserved;
    };
    const Case cases[] = {
        {u"CON", true},      {u"con", true},        {u"Nul", true},       {u"PRN", true},
        {u"AUX", true},      {u"CONIN$", true},     {u"conout$", true},   {u"COM1", true},
        {u"com9", true},     {u"LPT3", true},       {u"COM\u00b9", true}, {u"lpt\u00b3", true},
        {u"COM1.png", true}, {u"nul.tar.gz", true}, {u"CON .txt", true},  {u"AUX ", true},
        {u"NUL.", true},     {u"COM1:", true},      {u"COM0", false},     {u"COM10", false},
        {u"LPT", false},     {u"COMX", false},      {u"CONSOLE", false},  {u"NULL.dump", false},
        {u"a.con", false},   {u" CON", false},      {u"xCON", false},     {u"", false},
        {u".", false},       {u"CON$", false},      {u"CO\u00b9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8Of(fs::path(c.name)));
        EXPECT_EQ(isReservedDeviceName(c.name), c.reserved);
    }
}

TEST(WindowsNameProblem, NamesWhatWindowsWouldRefuse) {
    const std::string longest(kWindowsLongestName, 'n');
    // Each of these letters is one UTF-16 unit, two bytes of UTF-8.
    const std::u16string longestUmlauts(kWindowsLongestName, u'\u00e4');
    struct Case {
        const char* name;
        fs::path path;
        std::error_code output;  // writing it
        std::error_code input;   // reading it
    };
    // A default error code has the value 0, which stands for no problem.
    const std::error_code none;
    const std::error_code tooLong = std::make_error_code(std::errc::filename_too_long);
    const std::error_code device = NameError::ReservedDevice;
    const std::error_code pattern = NameError::UnmatchedPattern;
    // The last two cases fix which rule wins. NUL* is no device, since the star belongs to the
    // name, so writing has no complaint and reading reports the pattern. A name one letter too
    // long because of its star is reported as too long both ways.
    const Case cases[] = {
        {"an ordinary name", fs::path("pictures") / "a.png", none, none},
        {"a name at the limit", longest, none, none},
        {"umlauts at the limit", longestUmlauts, none, none},
        {"a name past the limit", longest + "x", tooLong, tooLong},
        {"umlauts past the limit", longestUmlauts + u"\u00e4", tooLong, tooLong},
        {"a folder's name past the limit", fs::path(longest + ".d") / "a.png", tooLong, tooLong},
        {"a device", "NUL", device, device},
        {"a device with an extension in a folder", fs::path("out") / "com1.png", device, device},
        {"a folder named like a device", fs::path("con") / "a.png", none, none},
        {"a wildcard", fs::path("in") / "none*.dump", none, pattern},
        {"a question mark", "?.dump", none, pattern},
        {"a wildcard in a folder's name", fs::path("in*") / "a.dump", none, none},
        {"a device before a wildcard", "NUL*", none, pattern},
        {"too long before a wildcard", longest + "*", tooLong, tooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(windowsNameProblem(c.path), c.output);
        EXPECT_EQ(windowsInputNameProblem(c.path), c.input);
    }
}

TEST(NameError, IsWordedAsTheSystemsMessages) {
    EXPECT_EQ(std::error_code(NameError::ReservedDevice).message(), "Is a reserved device name");
    EXPECT_EQ(std::error_code(NameError::UnmatchedPattern).message(),
              "No file matches the pattern");
    // The code must not match the generic condition for a missing device, or a caller testing for
    // that would take a refused name for it.
    EXPECT_NE(std::error_code(NameError::ReservedDevice), std::errc::no_such_device);
}

}  // namespace
}  // namespace files
