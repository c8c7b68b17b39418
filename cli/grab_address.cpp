/*
 * Turns an instrument address as typed into a TCP host and port or a serial device path, without
 * opening or looking up anything. parseGrabAddress recognises the form and hands the text to that
 * form's parser; the TCP forms all meet in tcpFromParts, which checks host and port. A refusal
 * travels back as a value, an AddressParse with a message and no address. Results hold copies of
 * the text, so they do not depend on the caller's string_view. describeAddress goes the other way,
 * from a parsed address to text.
 */
#include "cli/grab_address.h"

#include <algorithm>
#include <cctype>

namespace cli {

namespace {

constexpr std::string_view kResourceSeparator = "::";
// The keywords here must be in upper case: the comparisons below raise only the user's text, so a
// lower-case letter in a keyword would never match.
constexpr std::string_view kTcpipPrefix = "TCPIP";
constexpr std::string_view kSerialPrefix = "ASRL";
constexpr std::string_view kSocketSuffix = "SOCKET";
constexpr std::string_view kInstrSuffix = "INSTR";
constexpr std::string_view kWindowsPortPrefix = "COM";
// Limits the text before it is converted, so the sum in parsePort stays at 99999 or less. Leading
// zeros count: "05025" passes as 5025, "005025" is refused.
constexpr std::size_t kMaxPortDigits = 5;
constexpr unsigned kMaxPort = 65535;

// Written for the users who copy an address from a Windows tool, where COM3 is the port.
constexpr std::string_view kWindowsPortAdvice =
    " is a Windows serial port name; on this system give the device path of the instrument's "
    "USB port instead, for example /dev/ttyACM0 or /dev/ttyUSB0";

AddressParse failure(std::string message) { return AddressParse{std::nullopt, std::move(message)}; }

AddressParse tcp(std::string host, std::uint16_t port) {
    GrabAddress address;
    address.kind = AddressKind::Tcp;
    address.host = std::move(host);
    address.port = port;
    return AddressParse{address, {}};
}

AddressParse serial(std::string device) {
    GrabAddress address;
    address.kind = AddressKind::Serial;
    address.device = std::move(device);
    return AddressParse{address, {}};
}

// The empty text is refused explicitly, because all_of is true for an empty range. That keeps
// "COM" from being a port name and "HOST:" from having a port.
bool isDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Resource strings are case-insensitive in their keywords ("tcpip0::", "::socket").
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // toupper is undefined for negative values other than EOF, hence the cast for bytes above
        // 7F.
        if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool equalsNoCase(std::string_view text, std::string_view word) {
    return text.size() == word.size() && startsWithNoCase(text, word);
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    // The size test must come first: with a shorter text the subtraction would wrap around and
    // substr would throw.
    return text.size() >= suffix.size() &&
           equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// COM1, com12: the name Windows gives a serial port.
bool isWindowsPortName(std::string_view text) {
    // What follows COM must be digits to the end, so "COM3" matches while "com-gw" and "com3.lab"
    // stay hosts.
    return startsWithNoCase(text, kWindowsPortPrefix) &&
           isDigits(text.substr(kWindowsPortPrefix.size()));
}

std::optional<std::uint16_t> parsePort(std::string_view text) {
    if (!isDigits(text) || text.size() > kMaxPortDigits) return std::nullopt;
    unsigned value = 0;
    for (char c : text) value = value * 10 + static_cast<unsigned>(c - '0');
    // Five digits can still be too many: "65536" passes the length test and is refused here, as is
    // port 0.
    if (value == 0 || value > kMaxPort) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// Names and address literals only: anything that cannot stand in a host name is a typo.
bool isPlausibleHost(std::string_view host) {
    // Needed because all_of would accept an empty host, such as the one in ":5025".
    if (host.empty()) return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || c == '.' || c == '-' || c == '_' || c == ':' || c == '%';
    });
}

// The original text serves the messages only. An absent portText means the default port, but one
// that is present and empty is an error: "scope" is accepted, "scope:" is not.
AddressParse tcpFromParts(std::string_view original, std::string_view host,
                          std::optional<std::string_view> portText) {
    if (!isPlausibleHost(host)) {
        return failure("'" + std::string(original) + "' names no usable host");
    }
    std::uint16_t port = kDefaultScpiPort;
    if (portText) {
        const auto parsed = parsePort(*portText);
        if (!parsed) {
            return failure("'" + std::string(*portText) + "' in '" + std::string(original) +
                           "' is no TCP port (1 to 65535)");
        }
        port = *parsed;
    }
    return tcp(std::string(host), port);
}

// HOST, HOST:PORT, [V6], [V6]:PORT, or a bare IPv6 literal (two colons or more, no port).
AddressParse parseHostForm(std::string_view text) {
    // front() needs a text that is not empty, which parseGrabAddress has made sure of.
    if (text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string_view::npos) {
            return failure("'" + std::string(text) + "' opens '[' but never closes it");
        }
        // For "[V6]:5025" the host is "V6" without its brackets and the rest is ":5025". Empty
        // brackets give an empty host, which tcpFromParts refuses.
        const auto host = text.substr(1, close - 1);
        const auto rest = text.substr(close + 1);
        if (rest.empty()) return tcpFromParts(text, host, std::nullopt);
        if (rest.front() != ':') {
            return failure("'" + std::string(text) + "' has text after ']' that is no ':PORT'");
        }
        return tcpFromParts(text, host, rest.substr(1));
    }
    const auto colons = std::count(text.begin(), text.end(), ':');
    if (colons == 0) return tcpFromParts(text, text, std::nullopt);
    if (colons == 1) {
        const auto colon = text.find(':');
        return tcpFromParts(text, text.substr(0, colon), text.substr(colon + 1));
    }
    // An IPv6 literal with a port would be ambiguous without brackets, so none is read here.
    return tcpFromParts(text, text, std::nullopt);
}

// TCPIP or TCPIP0 (any board number) and "::": a host named "tcpip-gw" stays a host.
bool isTcpipResource(std::string_view text) {
    if (!startsWithNoCase(text, kTcpipPrefix)) return false;
    auto rest = text.substr(kTcpipPrefix.size());
    while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') rest.remove_prefix(1);
    // The separator must follow the digits at once: "tcpip2::scope" passes, "tcpip2.lab" does not.
    return rest.starts_with(kResourceSeparator);
}

// ASRL and "::" or a path: a host named "asrl-gw" stays a host.
bool isSerialResource(std::string_view text) {
    // A path counts even without "::", so "ASRL/dev/ttyACM0" reaches parseSerialResource and is
    // told about the missing ::INSTR instead of being judged as a host.
    return startsWithNoCase(text, kSerialPrefix) &&
           (text.find(kResourceSeparator) != std::string_view::npos ||
            text.find('/') != std::string_view::npos);
}

// TCPIP[n]::HOST::PORT::SOCKET, HOST possibly an IPv6 literal in brackets.
AddressParse parseTcpipResource(std::string_view text) {
    // The find cannot fail, because isTcpipResource has seen the separator.
    // "TCPIP0::scope::5025::SOCKET" leaves "scope::5025::SOCKET".
    auto rest = text.substr(text.find(kResourceSeparator) + kResourceSeparator.size());

    std::string_view host;
    // An IPv6 literal may itself contain "::", so only the brackets show where the host ends.
    if (!rest.empty() && rest.front() == '[') {
        const auto close = rest.find(']');
        if (close == std::string_view::npos) {
            return failure("'" + std::string(text) + "' opens '[' but never closes it");
        }
        host = rest.substr(1, close - 1);
        rest.remove_prefix(close + 1);
    } else {
        const auto end = rest.find(kResourceSeparator);
        host = rest.substr(0, end);
        // With no further separator the rest becomes empty, which the next test takes for a
        // resource without a port.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    }

    // "TCPIP::scope" and "TCPIP::scope::INSTR" both end here, ahead of the port checks, so that
    // the user is told about the protocol and not about a missing port.
    if (rest.empty() || endsWithNoCase(rest, kInstrSuffix)) {
        return failure("'" + std::string(text) +
                       "' asks for an instrument protocol Velumar does not speak; give the raw "
                       "socket as TCPIP::HOST::5025::SOCKET (or just HOST)");
    }
    // Only a bracketed host can fail this, as in "[V6]x"; the other branch leaves the rest empty
    // or at a separator.
    if (!rest.starts_with(kResourceSeparator)) {
        return failure("'" + std::string(text) + "' is no TCPIP::HOST::PORT::SOCKET resource");
    }
    rest.remove_prefix(kResourceSeparator.size());
    const auto portEnd = rest.find(kResourceSeparator);
    // SOCKET must be all that follows the port, so "5025::x::SOCKET" is refused. An empty port
    // passes here and is refused by parsePort.
    if (portEnd == std::string_view::npos ||
        !equalsNoCase(rest.substr(portEnd + kResourceSeparator.size()), kSocketSuffix)) {
        return failure("'" + std::string(text) + "' must end in ::PORT::SOCKET");
    }
    return tcpFromParts(text, host, rest.substr(0, portEnd));
}

// ASRL<device>::INSTR; ASRL3::INSTR is Windows' COM3.
AddressParse parseSerialResource(std::string_view text) {
    if (!endsWithNoCase(text, std::string(kResourceSeparator) + std::string(kInstrSuffix))) {
        return failure("'" + std::string(text) + "' must end in ::INSTR");
    }
    // The lengths cannot wrap around: the text starts with ASRL and ends in ::INSTR, which do not
    // overlap, so it has at least 11 characters. "ASRL::INSTR" gives an empty inner part.
    const auto inner =
        text.substr(kSerialPrefix.size(), text.size() - kSerialPrefix.size() -
                                              kResourceSeparator.size() - kInstrSuffix.size());
    // A bare number stands for a Windows port, so "ASRL3::INSTR" is answered with advice that
    // names COM3.
    if (isDigits(inner)) {
        return failure("'" + std::string(text) + "' names COM" + std::string(inner) +
                       std::string(kWindowsPortAdvice) + " (ASRL/dev/ttyACM0::INSTR)");
    }
    if (isWindowsPortName(inner)) {
        return failure("'" + std::string(inner) + "'" + std::string(kWindowsPortAdvice));
    }
    if (inner.empty() || inner.front() != '/') {
        return failure("'" + std::string(text) +
                       "' names no serial device; write it as ASRL/dev/ttyACM0::INSTR");
    }
    return serial(std::string(inner));
}

}  // namespace

AddressParse parseGrabAddress(std::string_view text) {
    if (text.empty()) return failure("no instrument address given");
    // Blanks are refused anywhere, also at the ends; nothing is trimmed.
    if (std::any_of(text.begin(), text.end(),
                    [](char c) { return std::isspace(static_cast<unsigned char>(c)); })) {
        return failure("'" + std::string(text) + "' contains blanks");
    }
    // The order matters: parseHostForm accepts nearly any name, so the narrower forms must be
    // tried first. It would take "COM3" for a host and the colons of a TCPIP resource for an IPv6
    // literal.
    if (isTcpipResource(text)) return parseTcpipResource(text);
    if (isSerialResource(text)) return parseSerialResource(text);
    if (text.front() == '/') return serial(std::string(text));
    if (isWindowsPortName(text)) {
        return failure("'" + std::string(text) + "'" + std::string(kWindowsPortAdvice));
    }
    return parseHostForm(text);
}

std::string describeAddress(const GrabAddress& address) {
    if (address.kind == AddressKind::Serial) return address.device;
    // A colon in the host can only mean an IPv6 literal, which gets its brackets back so that the
    // port stays distinct. The result is a form parseHostForm reads: "scope" with port 5025 gives
    // "scope:5025".
    const bool literalV6 = address.host.find(':') != std::string::npos;
    const std::string host = literalV6 ? "[" + address.host + "]" : address.host;
    return host + ":" + std::to_string(address.port);
}

}  // namespace cli
