/*
 * Turns the text given for an instrument into a TCP or serial Address, or into a message saying
 * what is wrong with it. parseAddress rules out empty text, spaces and web addresses, then tries
 * the forms from the most specific to the loosest: TCPIP and ASRL resource strings, a device path,
 * a COM name, and last a host with an optional port. The TCP forms meet in tcpFromParts, which
 * checks host and port.
 */
#include "capture/address.h"

#include <algorithm>
#include <cctype>

namespace capture {

namespace {

// The keywords stand in capitals because startsWithNoCase raises only the letters of the text, not
// those of the keyword.
constexpr std::string_view kResourceSeparator = "::";
constexpr std::string_view kTcpipPrefix = "TCPIP";
constexpr std::string_view kSerialPrefix = "ASRL";
constexpr std::string_view kSocketSuffix = "SOCKET";
constexpr std::string_view kInstrSuffix = "INSTR";
constexpr std::string_view kWindowsPortPrefix = "COM";
constexpr std::string_view kSchemeEnd = "://";
constexpr std::size_t kMaxPortDigits = 5;
constexpr unsigned kMaxPort = 65535;

AddressParse failure(std::string message) { return addressFailure(std::move(message)); }

AddressParse tcp(std::string host, std::uint16_t port) {
    Address address;
    address.kind = AddressKind::Tcp;
    address.host = std::move(host);
    address.port = port;
    return AddressParse{address, {}};
}

// Empty text is no number, so a bare COM falls through to the host forms, and ASRL::INSTR to the
// message that no serial port is named.
bool isDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Resource strings are case-insensitive in their keywords ("tcpip0::", "::socket").
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool equalsNoCase(std::string_view text, std::string_view word) {
    return text.size() == word.size() && startsWithNoCase(text, word);
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// COM1, com12: the name Windows gives a serial port.
bool isWindowsPortName(std::string_view text) {
    return startsWithNoCase(text, kWindowsPortPrefix) &&
           isDigits(text.substr(kWindowsPortPrefix.size()));
}

std::optional<std::uint16_t> parsePort(std::string_view text) {
    // The length limit keeps the value at 99999 or less, so the sum cannot overflow. It also
    // refuses 005025, though 00080 still reads as 80.
    if (!isDigits(text) || text.size() > kMaxPortDigits) return std::nullopt;
    unsigned value = 0;
    for (char c : text) value = value * 10 + static_cast<unsigned>(c - '0');
    if (value == 0 || value > kMaxPort) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// Names and address literals only: anything that cannot stand in a host name is a typo.
bool isPlausibleHost(std::string_view host) {
    if (host.empty()) return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // The colon and the percent sign let IPv6 literals through, such as fe80::1%eth0. Only the
        // characters are checked, not the shape of the address.
        return std::isalnum(u) || c == '.' || c == '-' || c == '_' || c == ':' || c == '%';
    });
}

// original serves only the messages, which quote the whole text. No portText means the default
// port, while an empty one, as in "scope:", is an error.
AddressParse tcpFromParts(std::string_view original, std::string_view host,
                          std::optional<std::string_view> portText) {
    if (!isPlausibleHost(host)) {
        return failure("'" + std::string(original) + "' is no host name or address");
    }
    std::uint16_t port = kDefaultScpiPort;
    if (portText) {
        const auto parsed = parsePort(*portText);
        if (!parsed) {
            return failure("'" + std::string(original) +
                           "' has no usable port: give a number from 1 to 65535 after the colon");
        }
        port = *parsed;
    }
    return tcp(std::string(host), port);
}

// HOST, HOST:PORT, [V6], [V6]:PORT, or a bare IPv6 literal (two colons or more, no port).
AddressParse parseHostForm(std::string_view text) {
    if (text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string_view::npos) {
            return failure("'" + std::string(text) + "' has no ']' to close the IPv6 address");
        }
        // The brackets are dropped here: [::1]:5025 gives the host ::1 and the rest :5025.
        const auto host = text.substr(1, close - 1);
        const auto rest = text.substr(close + 1);
        if (rest.empty()) return tcpFromParts(text, host, std::nullopt);
        if (rest.front() != ':') {
            return failure("'" + std::string(text) + "' must have ':' and the port after ']'");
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
    return rest.starts_with(kResourceSeparator);
}

// ASRL and "::" or a path: a host named "asrl-gw" stays a host.
bool isSerialResource(std::string_view text) {
    return startsWithNoCase(text, kSerialPrefix) &&
           (text.find(kResourceSeparator) != std::string_view::npos ||
            text.find('/') != std::string_view::npos);
}

// TCPIP[n]::HOST::PORT::SOCKET, HOST possibly an IPv6 literal in brackets.
AddressParse parseTcpipResource(std::string_view text) {
    // Relies on isTcpipResource having found the first separator. TCPIP0::scope::5025::SOCKET
    // leaves scope::5025::SOCKET, which then splits into the host scope and the rest
    // ::5025::SOCKET.
    auto rest = text.substr(text.find(kResourceSeparator) + kResourceSeparator.size());

    std::string_view host;
    // An IPv6 literal can hold :: itself, so only the closing bracket can mark its end.
    if (!rest.empty() && rest.front() == '[') {
        const auto close = rest.find(']');
        if (close == std::string_view::npos) {
            return failure("'" + std::string(text) + "' has no ']' to close the IPv6 address");
        }
        host = rest.substr(1, close - 1);
        rest.remove_prefix(close + 1);
    } else {
        const auto end = rest.find(kResourceSeparator);
        host = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    }

    // TCPIP::scope and TCPIP::scope::INSTR both land here. The check must come before those below,
    // which would refuse them too but without naming the form to use.
    if (rest.empty() || endsWithNoCase(rest, kInstrSuffix)) {
        const std::string shownHost(host);
        return failure("'" + std::string(text) +
                       "' asks for a protocol Velumar does not speak; it talks to the raw socket: "
                       "give TCPIP::" +
                       shownHost + "::5025::SOCKET or just " + shownHost);
    }
    // Can fail only after a bracketed host, as in [::1]x: without brackets the rest is empty or
    // begins with the separator.
    if (!rest.starts_with(kResourceSeparator)) {
        return failure("'" + std::string(text) + "' is not of the form TCPIP::HOST::PORT::SOCKET");
    }
    rest.remove_prefix(kResourceSeparator.size());
    const auto portEnd = rest.find(kResourceSeparator);
    if (portEnd == std::string_view::npos ||
        !equalsNoCase(rest.substr(portEnd + kResourceSeparator.size()), kSocketSuffix)) {
        return failure("'" + std::string(text) +
                       "' must end in ::PORT::SOCKET, such as ::5025::SOCKET");
    }
    return tcpFromParts(text, host, rest.substr(0, portEnd));
}

// ASRL<device>::INSTR; ASRL3::INSTR is Windows' COM3.
AddressParse parseSerialResource(std::string_view text) {
    if (!endsWithNoCase(text, std::string(kResourceSeparator) + std::string(kInstrSuffix))) {
        return failure("'" + std::string(text) + "' must end in ::INSTR");
    }
    // The subtraction cannot go below zero: both ends have matched, and they cannot overlap
    // because ASRL holds no colon. ASRL/dev/ttyACM0::INSTR has 23 characters, and 23 - 4 - 2 - 5
    // leaves the 12 of /dev/ttyACM0.
    const auto inner =
        text.substr(kSerialPrefix.size(), text.size() - kSerialPrefix.size() -
                                              kResourceSeparator.size() - kInstrSuffix.size());
    if (isDigits(inner)) return windowsPortAddress(text, inner);
    // ASRLCOM3::INSTR is taken like ASRL3::INSTR: both pass on the digits 3.
    if (isWindowsPortName(inner)) {
        return windowsPortAddress(text, inner.substr(kWindowsPortPrefix.size()));
    }
    if (inner.empty() || inner.front() != '/') {
        return failure(
            "'" + std::string(text) +
            "' names no serial port; write it as ASRL/dev/ttyACM0::INSTR or ASRL3::INSTR");
    }
    return devicePathAddress(text, inner);
}

// "http://scope/" pasted from the instrument's web page: the scheme and the path go.
std::optional<std::string_view> webScheme(std::string_view text) {
    const auto end = text.find(kSchemeEnd);
    if (end == std::string_view::npos || end == 0) return std::nullopt;
    const auto scheme = text.substr(0, end);
    const bool word = std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) != 0;
    });
    if (!word) return std::nullopt;
    return text.substr(0, end + kSchemeEnd.size());
}

}  // namespace

// A failure carries a message and no address; the successes built here carry an address and an
// empty message.
AddressParse addressFailure(std::string message) {
    return AddressParse{std::nullopt, std::move(message)};
}

AddressParse serialAddress(std::string device) {
    Address address;
    address.kind = AddressKind::Serial;
    address.device = std::move(device);
    return AddressParse{address, {}};
}

AddressParse parseAddress(std::string_view text) {
    // This check must stay ahead of the others: later steps call front(), which needs at least one
    // character.
    if (text.empty()) return failure("no instrument address given");
    if (std::any_of(text.begin(), text.end(),
                    [](char c) { return std::isspace(static_cast<unsigned char>(c)); })) {
        return failure("'" + std::string(text) + "' contains spaces; an address has none");
    }
    if (const auto scheme = webScheme(text)) {
        return failure("'" + std::string(text) +
                       "' is a web address; give the instrument's host name or address, without " +
                       std::string(*scheme));
    }
    if (isTcpipResource(text)) return parseTcpipResource(text);
    if (isSerialResource(text)) return parseSerialResource(text);
    if (text.front() == '/') return devicePathAddress(text, text);
    // A COM name wins over a host of the same name, while comet or COM1:5025 is still read as a
    // host.
    if (isWindowsPortName(text)) {
        return windowsPortAddress(text, text.substr(kWindowsPortPrefix.size()));
    }
    return parseHostForm(text);
}

std::string describeAddress(const Address& address) {
    if (address.kind == AddressKind::Serial) return address.device;
    // The brackets return around an IPv6 host, so ::1 with port 5025 becomes [::1]:5025, which
    // parseHostForm splits into the same parts again.
    const bool literalV6 = address.host.find(':') != std::string::npos;
    const std::string host = literalV6 ? "[" + address.host + "]" : address.host;
    return host + ":" + std::to_string(address.port);
}

}  // namespace capture
