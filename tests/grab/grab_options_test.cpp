// grab's option values and the settings that cannot go together: no instrument involved, so
// these run on every system.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/grab_command.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(ParseTimeout, TakesMillisecondsSecondsAndMinutes) {
    EXPECT_EQ(cli::parseTimeout("15s").timeout, 15000ms);
    EXPECT_EQ(cli::parseTimeout("15").timeout, 15000ms);
    EXPECT_EQ(cli::parseTimeout("1.5s").timeout, 1500ms);
    EXPECT_EQ(cli::parseTimeout("300ms").timeout, 300ms);
    EXPECT_EQ(cli::parseTimeout("1m").timeout, 60000ms);
    EXPECT_EQ(cli::parseTimeout("0.5m").timeout, 30000ms);
    EXPECT_EQ(cli::parseTimeout("60m").timeout, 3600000ms);
}

struct WrongTime {
    std::string text;
    std::string message;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const WrongTime& value, std::ostream* os) { *os << "'" << value.text << "'"; }

class ParseTimeoutRefuses : public testing::TestWithParam<WrongTime> {};

TEST_P(ParseTimeoutRefuses, SaysWhatIsAccepted) {
    const auto parsed = cli::parseTimeout(GetParam().text);
    EXPECT_EQ(parsed.timeout, std::nullopt);
    EXPECT_EQ(parsed.error, GetParam().message);
}

constexpr std::string_view kForms =
    "give a number with ms, s or m after it, such as 500ms, 15s or 1m";

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTimeoutRefuses,
    testing::Values(WrongTime{"0s", "'0s' would not wait at all: " + std::string(kForms)},
                    WrongTime{"0", "'0' would not wait at all: " + std::string(kForms)},
                    WrongTime{"0ms", "'0ms' would not wait at all: " + std::string(kForms)},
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
    time.tm_year = 2024 - 1900;
    time.tm_mon = 0;
    time.tm_mday = 31;
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 2;
    EXPECT_EQ(cli::expandNameTemplate(cli::kDefaultNameTemplate, time, 1),
              "velumar-20240131-090502");
    EXPECT_EQ(cli::expandNameTemplate("bench-{ts}-{n}", time, 12), "bench-20240131-090502-12");
    EXPECT_EQ(cli::expandNameTemplate("runs/{n}{n}", time, 3), "runs/33");
    EXPECT_EQ(cli::expandNameTemplate("plain", time, 3), "plain");
}

struct SeriesMisuse {
    std::string name;
    fs::path output;
    std::string nameTemplate;
    unsigned count;
    std::string message;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SeriesMisuse& value, std::ostream* os) { *os << value.name; }

class GrabSeriesMisuse : public testing::TestWithParam<SeriesMisuse> {};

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
                     "time) and {n} (the capture's number)"},
        SeriesMisuse{"unclosedBrace",
                     {},
                     "bench-{ts",
                     1,
                     "'{' in --name is no placeholder; the name can hold {ts} (date and time) "
                     "and {n} (the capture's number)"},
        SeriesMisuse{"onlyAFolder",
                     {},
                     "runs/",
                     2,
                     "'runs/' in --name ends in a folder; give the files' name after it"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
