/*
 * Checks how command-line arguments become a launch: an action, the files to open, an instrument's
 * address and an error text. The argument lists start after the program's name. Unknown options
 * and unusable addresses end as usage errors, and for an address the text must give the reason
 * that the capture library's own parser gives. The help and version texts take the program's name
 * as a parameter and are checked on their own.
 */
#include "shell/launch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/address.h"
#include "files/path_text.h"
#include "version.h"

namespace {

namespace fs = std::filesystem;
using shell::LaunchAction;

struct LaunchCase {
    const char* name;
    std::vector<fs::path> arguments;
    LaunchAction action;
    std::vector<fs::path> files;
    std::string error;
};

TEST(ParseLaunch, FilesToOpenOrATextToPrint) {
    // A double dash ends the options and is itself dropped: "--", "--help" opens a file called
    // "--help", while "--help" alone prints the help.
    const LaunchCase cases[] = {
        {"nothing", {}, LaunchAction::OpenWindow, {}, ""},
        {"one file", {"scope.dump"}, LaunchAction::OpenWindow, {"scope.dump"}, ""},
        {"two files", {"a.dump", "b.dump"}, LaunchAction::OpenWindow, {"a.dump", "b.dump"}, ""},
        {"help", {"--help"}, LaunchAction::PrintHelp, {}, ""},
        {"short help", {"-h"}, LaunchAction::PrintHelp, {}, ""},
        {"version", {"--version"}, LaunchAction::PrintVersion, {}, ""},
        {"help wins over a file", {"a.dump", "--help"}, LaunchAction::PrintHelp, {}, ""},
        {"unknown option",
         {"--bogus"},
         LaunchAction::UsageError,
         {},
         "unknown option '--bogus'; see --help"},
        {"a file named like an option", {"--", "--help"}, LaunchAction::OpenWindow, {"--help"}, ""},
        {"a lone dash is a file", {"-"}, LaunchAction::OpenWindow, {"-"}, ""},
        {"umlauts",
         {fs::path(u8"Messung Ölstand.dump")},
         LaunchAction::OpenWindow,
         {fs::path(u8"Messung Ölstand.dump")},
         ""},
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const shell::Launch launch = shell::parseLaunch(c.arguments);
        EXPECT_EQ(launch.action, c.action);
        // Compared whatever the action is, so "a.dump --help" must not only choose the help but
        // also leave the list of files empty.
        EXPECT_EQ(launch.files, c.files);
        EXPECT_EQ(launch.error, c.error);
    }
}

// Checked as the command line checks an address: one that cannot be one is a usage error that
// says why, before any window opens.
TEST(ParseLaunch, InstrumentIsCheckedAsTheCommandLineChecksIt) {
    const struct {
        std::vector<fs::path> arguments;
        std::string instrument;  // kept when it is an address
        bool usable;
    } cases[] = {
        {{"--instrument", "192.168.1.50"}, "192.168.1.50", true},
        {{"--instrument=TCPIP0::scope::5025::SOCKET"}, "TCPIP0::scope::5025::SOCKET", true},
        {{"--instrument", "[::1]:5025", "a.dump"}, "[::1]:5025", true},
        {{"--instrument", "http://scope/"}, "", false},
        {{"--instrument=[::1"}, "", false},
        {{"--instrument="}, "", false},
        {{"--instrument", "TCPIP0::scope"}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(files::utf8Of(c.arguments.back()));
        const shell::Launch launch = shell::parseLaunch(c.arguments);
        if (c.usable) {
            EXPECT_EQ(launch.action, LaunchAction::OpenWindow);
            // The address is kept as it was typed, whichever of the two spellings of the option
            // brought it.
            EXPECT_EQ(launch.instrument, c.instrument);
            continue;
        }
        EXPECT_EQ(launch.action, LaunchAction::UsageError);
        // In the refused rows the address is in the last argument: all of it after a separate
        // "--instrument", or what follows the 13 characters of "--instrument=". So
        // "--instrument=[::1" leaves "[::1", and "--instrument=" an empty text, which substr
        // allows at the very end.
        const capture::AddressParse parsed =
            capture::parseAddress(files::utf8Of(c.arguments.back()).substr(
                c.arguments.size() == 1 ? std::string("--instrument=").size() : 0));
        // Makes sure the parser refuses this address as well; otherwise the next line would
        // compare with the error of a successful parse.
        ASSERT_FALSE(parsed.address);
        EXPECT_EQ(launch.error, "--instrument: " + parsed.error);
    }
}

TEST(LaunchTexts, NameTheProgramAndEndInALineFeed) {
    const std::string help = shell::helpText("velumar-gui");
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // text begins.
    EXPECT_EQ(help.rfind("Usage: velumar-gui [--instrument ADDRESS] [FILE]\n", 0), 0u);
    for (const char* option : {"--instrument ADDRESS", "--help", "--version"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_EQ(help.back(), '\n');
    // Built from the program's own version constant, so a new version needs no change here.
    EXPECT_EQ(shell::versionText("Velumar.exe"),
              "Velumar.exe " + std::string(velumar::kVersionText) + "\n");
}

}  // namespace
