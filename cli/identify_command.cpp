#include "cli/identify_command.h"

#include <iostream>
#include <memory>

#include "cli/grab_command.h"

namespace cli {

namespace {

constexpr char kLineFeed = '\n';

void printIdentity(const capture::Identity& identity, bool hameg, std::ostream& out) {
    out << "maker: " << identity.maker << kLineFeed << "model: " << identity.model << kLineFeed
        << "serial number: " << identity.serialNumber << kLineFeed
        << "firmware: " << identity.firmware << kLineFeed
        << "Hameg instrument: " << (hameg ? "yes" : "no") << kLineFeed;
}

}  // namespace

std::optional<std::string> identifyUsageProblem(const IdentifySettings& settings) {
    const capture::AddressParse parsed = capture::parseAddress(settings.address);
    if (!parsed.address) return parsed.error;
    if (!capture::isSupportedBaud(settings.baud)) {
        return "--baud " + std::to_string(settings.baud) +
               " is not a rate serial ports run at; give one such as 9600 or 115200";
    }
    return std::nullopt;
}

int runIdentify(const IdentifySettings& settings, std::ostream& out, std::ostream& err) {
    if (const auto problem = identifyUsageProblem(settings)) {
        err << *problem << kLineFeed;
        return kExitUsage;
    }
    const capture::Address address = *capture::parseAddress(settings.address).address;
    capture::CaptureSettings link;
    link.baud = settings.baud;
    link.timeout = settings.timeout;
    const capture::IdentityQuery query = capture::identifyOnce(address, link);
    if (!query) {
        err << query.error << kLineFeed;
        return kExitFailure;
    }
    const bool hameg = capture::isHamegMaker(query.identity->maker);
    printIdentity(*query.identity, hameg, out);
    if (!hameg) {
        err << capture::describeAddress(address) << ": warning: the maker is '"
            << query.identity->maker
            << "', not Hameg; grab may still work if the instrument answers the display dump "
               "as Hameg's do"
            << kLineFeed;
    }
    return kExitSuccess;
}

Command addIdentifyCommand(CLI::App& program) {
    auto settings = std::make_shared<IdentifySettings>();
    CLI::App* command = program.add_subcommand(
        "identify", "ask the instrument for its maker, model, serial number and firmware");
    command
        ->add_option("ADDRESS", settings->address,
                     "HOST[:PORT], TCPIP::HOST::PORT::SOCKET or the serial port, as for grab")
        ->required();
    command->add_option("--baud", settings->baud, "serial rate")->capture_default_str();
    command
        ->add_option_function<std::string>(
            "--timeout",
            [settings](const std::string& text) {
                settings->timeout = *parseTimeout(text).timeout;
            },
            "give up when connecting, sending or the whole answer takes longer (500ms, 5s, 1m)")
        ->type_name("TIME")
        ->default_str("5s")
        ->check(
            CLI::Validator([](const std::string& text) { return parseTimeout(text).error; }, ""));
    return Command{command, [command, settings] {
                       if (const auto problem = identifyUsageProblem(*settings)) {
                           return usageError(*command, *problem);
                       }
                       return runIdentify(*settings, std::cout, std::cerr);
                   }};
}

}  // namespace cli
