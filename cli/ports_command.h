// `velumar ports [--probe]`: lists the serial ports with what the system knows of each, and
// with --probe asks each what it is (*IDN?), all at once, to show which one is the instrument.
#pragma once

#include <CLI/CLI.hpp>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include "capture/identity.h"
#include "capture/serial_ports.h"
#include "capture/transport.h"
#include "cli/command.h"

namespace cli {

struct PortsSettings {
    bool probe = false;
    unsigned baud = capture::kDefaultBaud;
    std::chrono::milliseconds timeout = capture::kDefaultIdentifyTimeout;
    capture::PortSources sources;
};

// "/dev/ttyUSB0  FTDI FT232R USB UART (0403:6001, serial A50285BI)  [by-id: usb-FTDI_...]"
std::string portLine(const capture::SerialPort& port);

// What probing the port found, to follow its line: "instrument: HAMEG HMO1024, ...", another
// maker's identity, or why there is no answer.
std::string probeText(const capture::SerialPort& port, const capture::IdentityQuery& query);

// One line a port on `out`, or a line saying there are none. Returns the exit status.
int runPorts(const PortsSettings& settings, std::ostream& out, std::ostream& err);

Command addPortsCommand(CLI::App& program);

}  // namespace cli
