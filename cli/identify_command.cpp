/*
 * Checks the settings, asks the instrument once for its identity and prints the answer. The
 * command's callback and runIdentify both call identifyUsageProblem: the callback to report
 * through usageError, runIdentify so that it also holds when called directly. The identity goes to
 * one stream, problems and the warning to the other.
 */
#include "cli/identify_command.h"

#include <iostream>
#include <memory>

#include "capture/address.h"
#include "cli/link_options.h"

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

// The address is checked first, so a bad address hides a bad rate. The rate is checked for network
// addresses too.
std::optional<std::string> identifyUsageProblem(const IdentifySettings& settings) {
    const capture::AddressParse parsed = capture::parseAddress(settings.address);
    if (!parsed.address) return parsed.error;
    return baudProblem(settings.baud);
}

int runIdentify(const IdentifySettings& settings, std::ostream& out, std::ostream& err) {
    if (const auto problem = identifyUsageProblem(settings)) {
        err << *problem << kLineFeed;
        return kExitUsage;
    }
    // Dereferenced without a test because identifyUsageProblem has just parsed the same text with
    // success.
    const capture::Address address = *capture::parseAddress(settings.address).address;
    const capture::IdentityQuery query =
        capture::identifyOnce(address, linkSettings(settings.baud, settings.timeout));
    if (!query) {
        err << query.error << kLineFeed;
        return kExitFailure;
    }
    const bool hameg = capture::isHamegMaker(query.identity->maker);
    printIdentity(*query.identity, hameg, out);
    // Another maker is no failure: the identity is already printed and the exit status stays
    // kExitSuccess.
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
    // The options write into these fields during parsing, after this function has returned. The
    // callback's copy of the pointer keeps them alive until then and for the run itself.
    auto settings = std::make_shared<IdentifySettings>();
    CLI::App* command = program.add_subcommand(
        "identify", "ask the instrument for its maker, model, serial number and firmware");
    command
        ->add_option("ADDRESS", settings->address,
                     "HOST[:PORT], TCPIP::HOST::PORT::SOCKET or the serial port, as for grab")
        ->required();
    addLinkOptions(*command, settings->baud, settings->timeout,
                   {"serial rate",
                    "give up when connecting, sending or the whole answer takes longer (500ms, "
                    "5s, 1m)",
                    "5s"});
    return Command{command, [command, settings] {
                       if (const auto problem = identifyUsageProblem(*settings)) {
                           return usageError(*command, *problem);
                       }
                       return runIdentify(*settings, std::cout, std::cerr);
                   }};
}

}  // namespace cli
