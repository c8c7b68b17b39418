/*
 * Turns the command line into a Launch and builds the help and version texts; nothing is printed
 * or opened here. parseLaunch walks the arguments once from left to right, collecting files and
 * the instrument's address. Help, version and usage errors return at once with a fresh Launch,
 * dropping what was collected. The address is checked only after the walk, so a later --help still
 * wins over a bad address.
 */
#include "shell/launch.h"

#include "capture/address.h"
#include "files/path_text.h"
#include "version.h"

namespace shell {

namespace {

// A lone "-" is no option and is taken as a file.
bool isOption(const std::filesystem::path& argument) {
    const std::filesystem::path::string_type& text = argument.native();
    return text.size() > 1 && text[0] == '-';
}

const std::string kInstrumentOption = "--instrument";

}  // namespace

Launch parseLaunch(const std::vector<std::filesystem::path>& arguments) {
    Launch launch;
    bool optionsEnded = false;
    // Kept apart from the address text, so that an empty one, as in "--instrument=", is still
    // checked below.
    bool instrumentGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::filesystem::path& argument = arguments[i];
        const std::string text = files::utf8Of(argument);
        if (!optionsEnded && isOption(argument)) {
            // Searching backwards from position 0 can match only at the start. The name has 12
            // characters, so "--instrument=COM3" is cut at 13 and leaves "COM3".
            if (text.rfind(kInstrumentOption + "=", 0) == 0) {
                instrumentGiven = true;
                launch.instrument = text.substr(kInstrumentOption.size() + 1);
            } else if (text == kInstrumentOption) {
                if (i + 1 == arguments.size())
                    return Launch{LaunchAction::UsageError,
                                  {},
                                  {},
                                  "--instrument needs an address; see --help"};
                instrumentGiven = true;
                // The next argument is consumed whatever it looks like, even one starting with a
                // dash. A repeated option replaces the earlier address.
                launch.instrument = files::utf8Of(arguments[++i]);
            } else if (argument == "--") {
                // From here on every argument is a file, a second "--" included.
                optionsEnded = true;
            } else if (argument == "-h" || argument == "--help") {
                return Launch{LaunchAction::PrintHelp, {}, {}, {}};
            } else if (argument == "--version") {
                return Launch{LaunchAction::PrintVersion, {}, {}, {}};
            } else {
                return Launch{
                    LaunchAction::UsageError, {}, {}, "unknown option '" + text + "'; see --help"};
            }
            continue;
        }
        launch.files.push_back(argument);
    }
    // As the command line takes it: an address that cannot be one is known before any window.
    if (instrumentGiven) {
        // Only the verdict is used; the Launch keeps the address as text.
        const capture::AddressParse parsed = capture::parseAddress(launch.instrument);
        if (!parsed.address)
            return Launch{LaunchAction::UsageError, {}, {}, "--instrument: " + parsed.error};
    }
    return launch;
}

std::string helpText(std::string_view program) {
    const std::string name(program);
    return "Usage: " + name +
           " [--instrument ADDRESS] [FILE]\n"
           "Shows the screen of a Hameg oscilloscope from its display dump: drop an answer file\n"
           "on the window, or name it here. A right click on the picture opens the options.\n"
           "\n"
           "      --instrument ADDRESS  the instrument's address for this run (HOST[:PORT],\n"
           "                            TCPIP0::HOST::PORT::SOCKET, COM3, /dev/ttyACM0)\n"
           "  -h, --help                print this help and exit\n"
           "      --version             print the version and exit\n";
}

std::string versionText(std::string_view program) {
    return std::string(program) + " " + std::string(velumar::kVersionText) + "\n";
}

}  // namespace shell
