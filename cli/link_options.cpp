/*
 * Binds --baud and --timeout to variables the calling command owns, checks the rate apart from the
 * parse, and packs both values into the capture settings.
 */
#include "cli/link_options.h"

#include "capture/transport.h"
#include "cli/grab_command.h"

namespace cli {

void addLinkOptions(CLI::App& command, unsigned& baud, std::chrono::milliseconds& timeout,
                    const LinkOptionHelp& help) {
    command.add_option("--baud", baud, std::string(help.baud))->capture_default_str();
    // The validator runs before the setter, and its error text stops the parse, so the setter
    // dereferences a timeout that did parse. The default string is only for the help; `timeout`
    // keeps the caller's value when the option is absent.
    command
        .add_option_function<std::string>(
            "--timeout",
            [&timeout](const std::string& text) { timeout = *parseTimeout(text).timeout; },
            std::string(help.timeout))
        ->type_name("TIME")
        ->default_str(std::string(help.timeoutDefault))
        ->check(
            CLI::Validator([](const std::string& text) { return parseTimeout(text).error; }, ""));
}

std::optional<std::string> baudProblem(unsigned baud) {
    if (capture::isSupportedBaud(baud)) return std::nullopt;
    return "--baud " + std::to_string(baud) +
           " is not a rate serial ports run at; give one such as 9600 or 115200";
}

capture::CaptureSettings linkSettings(unsigned baud, std::chrono::milliseconds timeout) {
    capture::CaptureSettings link;
    link.baud = baud;
    link.timeout = timeout;
    return link;
}

}  // namespace cli
