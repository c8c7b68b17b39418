/*
 * Lists the serial ports, one a line, and on request adds what each one answers to an identity
 * query. runPorts checks the rate, fetches the ports and, when probing, waits for all the answers
 * before it prints the first port. Ports and answers are paired by index, so both lists must keep
 * the same order. addPortsCommand ties this to the command line through settings shared by the
 * parser and the action.
 */
#include "cli/ports_command.h"

#include <future>
#include <iostream>
#include <memory>
#include <vector>

#include "capture/address.h"
#include "cli/link_options.h"

namespace cli {

namespace {

constexpr char kLineFeed = '\n';
constexpr std::string_view kGap = "  ";
constexpr std::string_view kNoPorts =
    "no serial ports found; is the instrument connected by USB and switched on?";

std::string usbText(const capture::UsbIds& usb) {
    std::string text = usb.vendor + ":" + usb.product;
    if (!usb.serialNumber.empty()) text += ", serial " + usb.serialNumber;
    return "(" + text + ")";
}

std::string joinedNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string identityText(const capture::Identity& identity) {
    return identity.maker + " " + identity.model + ", serial number " + identity.serialNumber +
           ", firmware " + identity.firmware;
}

// The reason alone: the line already starts with the port.
std::string withoutAddress(const std::string& error, const std::string& device) {
    // Searching backwards from position 0 can match only at the start: for COM3, "COM3: no answer"
    // becomes "no answer", and a text without the prefix comes back whole.
    const std::string prefix = device + ": ";
    return error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
}

capture::IdentityQuery probe(const capture::SerialPort& port,
                             const capture::CaptureSettings& link) {
    const capture::AddressParse parsed = capture::parseAddress(port.device);
    // A device name that does not parse becomes a failed query of its own, so the other ports are
    // still probed and listed.
    if (!parsed.address) {
        return capture::IdentityQuery{std::nullopt, parsed.error,
                                      capture::CaptureFailure::AddressInvalid};
    }
    return capture::identifyOnce(*parsed.address, link);
}

// Every port at once: each waits at most the timeout, so the whole does too.
std::vector<capture::IdentityQuery> probeAll(const std::vector<capture::SerialPort>& ports,
                                             const PortsSettings& settings) {
    const capture::CaptureSettings link = linkSettings(settings.baud, settings.timeout);
    std::vector<std::future<capture::IdentityQuery>> pending;
    // The async policy forces a thread for each port; the default policy could defer the calls and
    // run them one after another in get(). The port goes by reference, which holds because `ports`
    // outlives the futures, and the link is copied.
    for (const capture::SerialPort& port : ports)
        pending.push_back(std::async(std::launch::async, probe, std::cref(port), link));
    std::vector<capture::IdentityQuery> answers;
    // Collects in the order of the ports, not of the replies, so answers[i] belongs to ports[i].
    for (auto& answer : pending) answers.push_back(answer.get());
    return answers;
}

std::optional<std::string> portsUsageProblem(const PortsSettings& settings) {
    return baudProblem(settings.baud);
}

}  // namespace

std::string portLine(const capture::SerialPort& port) {
    std::string line = port.device;
    std::string known = port.description;
    // The USB part follows the description after one space, or stands alone without one: "COM3
    // Bridge (1234:5678)" or "COM3  (1234:5678)".
    if (port.usb) known += (known.empty() ? "" : " ") + usbText(*port.usb);
    if (!known.empty()) line += std::string(kGap) + known;
    if (!port.byId.empty()) line += std::string(kGap) + "[by-id: " + joinedNames(port.byId) + "]";
    return line;
}

std::string probeText(const capture::SerialPort& port, const capture::IdentityQuery& query) {
    // Must come before the dereference below, since a failed query may hold no identity.
    if (!query) return "no instrument: " + withoutAddress(query.error, port.device);
    const capture::Identity& identity = *query.identity;
    return (capture::isHamegMaker(identity.maker) ? "instrument: " : "not Hameg: ") +
           identityText(identity);
}

int runPorts(const PortsSettings& settings, std::ostream& out, std::ostream& err) {
    if (const auto problem = portsUsageProblem(settings)) {
        err << *problem << kLineFeed;
        return kExitUsage;
    }
    const std::vector<capture::SerialPort> ports = capture::listSerialPorts(settings.sources);
    // Finding no ports is a normal result: the hint goes to `out` and the exit code is success.
    if (ports.empty()) {
        out << kNoPorts << kLineFeed;
        return kExitSuccess;
    }
    std::vector<capture::IdentityQuery> answers;
    if (settings.probe) answers = probeAll(ports, settings);
    for (std::size_t i = 0; i < ports.size(); ++i) {
        out << portLine(ports[i]);
        // `answers` is empty unless probing, so it may be indexed only under the same flag that
        // filled it.
        if (settings.probe) out << kGap << probeText(ports[i], answers[i]);
        out << kLineFeed;
    }
    return kExitSuccess;
}

Command addPortsCommand(CLI::App& program) {
    // The options write into these settings during the parse, after this function has returned.
    // The action's copy of the pointer keeps them alive, so the returned Command must be kept
    // until the parse is over.
    auto settings = std::make_shared<PortsSettings>();
    settings->sources = capture::portSourcesFromEnvironment();
    CLI::App* command = program.add_subcommand(
        "ports", "list the serial ports, and with --probe which one is the instrument");
    command->add_flag("--probe", settings->probe,
                      "ask each port for *IDN?, all at once, and show what answers");
    addLinkOptions(*command, settings->baud, settings->timeout,
                   {"serial rate when probing",
                    "give up on a port when opening it, sending or the whole answer takes longer "
                    "(500ms, 5s, 1m)",
                    "5s"});
    return Command{command, [command, settings] {
                       // Checked here so that the error is reported through the command; runPorts
                       // checks again for callers that reach it directly.
                       if (const auto problem = portsUsageProblem(*settings)) {
                           return usageError(*command, *problem);
                       }
                       return runPorts(*settings, std::cout, std::cerr);
                   }};
}

}  // namespace cli
