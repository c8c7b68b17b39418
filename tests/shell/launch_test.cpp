#include "shell/launch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        EXPECT_EQ(launch.files, c.files);
        EXPECT_EQ(launch.error, c.error);
    }
}

TEST(LaunchTexts, NameTheProgramAndEndInALineFeed) {
    const std::string help = shell::helpText("velumar-gui");
    EXPECT_EQ(help.rfind("Usage: velumar-gui [--instrument ADDRESS] [FILE]\n", 0), 0u);
    for (const char* option : {"--instrument ADDRESS", "--help", "--version"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_EQ(help.back(), '\n');
    EXPECT_EQ(shell::versionText("Velumar.exe"),
              "Velumar.exe " + std::string(velumar::kVersionText) + "\n");
}

}  // namespace
