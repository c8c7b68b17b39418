// grab's option values and the settings that cannot go together: no instrument involved, so
// these run on every system.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/grab_command.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Fractions are taken and turned into whole milliseconds, as 1.5s into 1500. The last value, 60m,
// is the longest one accepted, so this also fixes the limit as inclusive.
TEST(ParseTimeout, TakesMillisecondsSecondsAndMinutes) {
    EXPECT_EQ(cli::parseTimeout("15s").timeout, 15000ms);
    EXPECT_EQ(cli::parseTimeout("1.5s").timeout, 1500ms);
    EXPECT_EQ(cli::parseTimeout("300ms").timeout, 300ms);
    EXPECT_EQ(cli::parseTimeout("1m").timeout, 60000ms);
    EXPECT_EQ(cli::parseTimeout("0.5m").timeout, 30000ms);
    EXPECT_EQ(cli::parseTimeout("60m").timeout, 3600000ms);
}

// A text that is no usable time, with the complete error it must give.
struct WrongTime {
    std::string text;
    std::string message;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const WrongTime& value, std::ostream* os) { *os << "'" << value.text << "'"; }

class ParseTimeoutRefuses : public testing::TestWithParam<WrongTime> {};

// A refused text gives no timeout at all, so a caller cannot go on with a half-read value, and the
// error is compared whole.
TEST_P(ParseTimeoutRefuses, SaysWhatIsAccepted) {
    const auto parsed = cli::parseTimeout(GetParam().text);
    EXPECT_EQ(parsed.timeout, std::nullopt);
    EXPECT_EQ(parsed.error, GetParam().message);
}

// The ending shared by all the messages except the one for a time that is too long, which names
// the limit instead.
constexpr std::string_view kForms =
    "give a number with ms, s or m after it, such as 500ms, 15s or 1m";

// Three kinds of fault are told apart before the limit is looked at. Zero comes ahead of the
// missing unit, so "0" would not wait while "1" has no unit. Signs, spaces, exponents and unknown
// units make the text no time at all. "7200s" reads well but is 120 minutes, twice the limit.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTimeoutRefuses,
    testing::Values(WrongTime{"0s", "'0s' would not wait at all: " + std::string(kForms)},
                    WrongTime{"0", "'0' would not wait at all: " + std::string(kForms)},
                    WrongTime{"0ms", "'0ms' would not wait at all: " + std::string(kForms)},
                    WrongTime{"1", "'1' has no unit: " + std::string(kForms)},
                    WrongTime{"15", "'15' has no unit: " + std::string(kForms)},
                    WrongTime{"0.5", "'0.5' has no unit: " + std::string(kForms)},
                    WrongTime{"", "'' is no time: " + std::string(kForms)},
                    WrongTime{"s", "'s' is no time: " + std::string(kForms)},
                    WrongTime{"ms", "'ms' is no time: " + std::string(kForms)},
                    WrongTime{"-1s", "'-1s' is no time: " + std::string(kForms)},
                    WrongTime{"+2s", "'+2s' is no time: " + std::string(kForms)},
                    WrongTime{"1e3", "'1e3' is no time: " + std::string(kForms)},
                    WrongTime{"fast", "'fast' is no time: " + std::string(kForms)},
                    WrongTime{"2 s", "'2 s' is no time: " + std::string(kForms)},
                    WrongTime{"1h", "'1h' is no time: " + std::string(kForms)},
                    WrongTime{"7200s", "'7200s' is longer than grab waits; give at most 60m"}));

TEST(NameTemplate, PutsInTheTimeAndTheNumber) {
    std::tm time{};
    // std::tm counts years from 1900 and months from 0, so these values mean 31 January 2024. The
    // single-digit month, hour, minute and second show that {ts} pads each to two digits.
    time.tm_year = 2024 - 1900;
    time.tm_mon = 0;
    time.tm_mday = 31;
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 2;
    EXPECT_EQ(cli::expandNameTemplate(cli::kDefaultNameTemplate, time, 1),
              "velumar-20240131-090502");
    EXPECT_EQ(cli::expandNameTemplate("bench-{ts}-{n}", time, 12), "bench-20240131-090502-12");
    // Every occurrence of a placeholder is replaced, and a folder in front of the name stays as it
    // is.
    EXPECT_EQ(cli::expandNameTemplate("runs/{n}{n}", time, 3), "runs/33");
    EXPECT_EQ(cli::expandNameTemplate("plain", time, 3), "plain");
    EXPECT_EQ(cli::expandNameTemplate("{model}-{n}", time, 2, "HMO1024"), "HMO1024-2");
    // An empty model gives "unknown", the same word that a grab uses when the instrument was not
    // asked or did not identify itself.
    EXPECT_EQ(cli::expandNameTemplate("scope-{model}", time, 2, ""), "scope-unknown");
}

// Whatever model the instrument names, {model} stays one plain name in the pattern's folder.
TEST(ModelForFileName, KeepsOnlyWhatCannotChangeWhatThePathDoes) {
    // Replacement goes byte by byte, so the two UTF-8 bytes of one accented letter become two
    // underscores. Dots go as well as slashes, which leaves no ".." behind. Names that Windows
    // keeps for devices get an underscore after them whatever their case, but only when the whole
    // name matches: CONSOLE and COM0 stay.
    const struct {
        std::string_view model;
        std::string_view name;
    } cases[] = {
        {"HMO1024", "HMO1024"},
        {"HM1508-2", "HM1508-2"},
        {"HMO 3524", "HMO_3524"},
        {"../../etc/passwd", "______etc_passwd"},
        {"..", "__"},
        {"C:\\Windows", "C__Windows"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {std::string_view("x\0y\n", 4), "x_y_"},
        {"H\xC3\xA4meg", "H__meg"},
        {"NUL", "NUL_"},
        {"com7", "com7_"},
        {"LPT1", "LPT1_"},
        {"COM0", "COM0"},
        {"CONSOLE", "CONSOLE"},
        {"", "unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cli::modelForFileName(c.model), c.name) << c.model;
    }
    // A long model is cut to the limit, so the instrument cannot make the file name grow without
    // end.
    EXPECT_EQ(cli::modelForFileName(std::string(100, 'M')), std::string(cli::kMaxModelInName, 'M'));
}

// Zero is a proper count and means no end, so a refused text has to give an empty result and not
// 0. The last refused value is made of digits alone but is larger than a 32-bit unsigned number
// can hold.
TEST(ParseCount, TakesZeroAndCountsAndSaysWhichValuesOtherwise) {
    EXPECT_EQ(cli::parseCount("0").count, 0u);
    EXPECT_EQ(cli::parseCount("1").count, 1u);
    EXPECT_EQ(cli::parseCount("250").count, 250u);
    for (const std::string_view text : {"-1", "+3", "", "2.5", "ten", "99999999999"}) {
        const auto parsed = cli::parseCount(text);
        EXPECT_EQ(parsed.count, std::nullopt) << text;
        EXPECT_EQ(parsed.error, "'" + std::string(text) +
                                    "' is no count: give how many captures to take, such as 10, "
                                    "or 0 to capture until Ctrl-C");
    }
}

TEST(GrabCheck, WarnsThatAnIntervalWithoutACountDoesNothing) {
    cli::GrabSettings settings;
    settings.address = "127.0.0.1";
    settings.interval = 10s;
    const auto alone = cli::checkGrab(settings);
    // The warning does not stop the grab: the address is still read and handed back.
    ASSERT_TRUE(alone.address);
    EXPECT_EQ(alone.warning,
              "--interval does nothing without --count; give --count 0 (until Ctrl-C) or N");
    // With three captures there are pauses for the interval to fill, so the warning goes away.
    settings.count = 3;
    EXPECT_EQ(cli::checkGrab(settings).warning, "");
    settings.count = 1;
    // Without an interval a single capture is the ordinary case and gives no warning.
    settings.interval.reset();
    EXPECT_EQ(cli::checkGrab(settings).warning, "");
}

// Settings that contradict each other or a name pattern that cannot be used, with the error
// expected.
struct SeriesMisuse {
    // Becomes part of the test's name in GoogleTest, which takes only letters, digits and
    // underscores there and needs each name to be different.
    std::string name;
    fs::path output;
    std::string nameTemplate;
    unsigned count;
    std::string message;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SeriesMisuse& value, std::ostream* os) { *os << value.name; }

class GrabSeriesMisuse : public testing::TestWithParam<SeriesMisuse> {};

// Sets output and pattern from the case, where an empty one counts as not given. The settings are
// refused with the exit code for wrong usage, and the message is the only line on standard error.
TEST_P(GrabSeriesMisuse, IsAUsageError) {
    const auto& misuse = GetParam();
    cli::GrabSettings settings;
    settings.address = "127.0.0.1";  // never contacted
    settings.output = misuse.output;
    settings.nameTemplate = misuse.nameTemplate;
    settings.count = misuse.count;
    std::ostringstream out, err;
    EXPECT_EQ(cli::runGrab(settings, out, err), cli::kExitUsage);
    EXPECT_EQ(err.str(), misuse.message + "\n");
}

// Each case breaks one rule and keeps the rest in order; "outputWithName" has a count of 1, for
// example, so that the rule about several captures does not answer first. An unknown placeholder
// is quoted whole, as '{date}', but an unclosed one only as its brace, because it has no end to
// quote up to.
INSTANTIATE_TEST_SUITE_P(
    Settings, GrabSeriesMisuse,
    testing::Values(
        SeriesMisuse{"outputWithCount", "scope.dump", "", 3,
                     "-o names one file, but --count asks for more; give --name instead, such "
                     "as --name 'bench-{ts}'"},
        SeriesMisuse{"outputWithName", "scope.dump", "bench-{ts}", 1,
                     "give -o for one file or --name for a pattern of names, not both"},
        SeriesMisuse{"unknownPlaceholder",
                     {},
                     "bench-{date}",
                     1,
                     "'{date}' in --name is no placeholder; the name can hold {ts} (date and "
                     "time), {n} (the capture's number) and {model} (the instrument's model)"},
        SeriesMisuse{"unclosedBrace",
                     {},
                     "bench-{ts",
                     1,
                     "'{' in --name is no placeholder; the name can hold {ts} (date and time), "
                     "{n} (the capture's number) and {model} (the instrument's model)"},
        SeriesMisuse{"modelInAFolder",
                     {},
                     "runs-{model}/bench-{n}",
                     2,
                     "'runs-{model}/bench-{n}' in --name puts {model} in a folder's name; it "
                     "can be in the files' name only"},
        SeriesMisuse{"onlyAFolder",
                     {},
                     "runs/",
                     2,
                     "'runs/' in --name ends in a folder; give the files' name after it"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
