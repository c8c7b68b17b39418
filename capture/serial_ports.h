// The serial ports this system has, with what it knows of each: for finding which one the
// instrument is. One implementation per system; the build links the one for its target.
//
//   Linux:   the ports under /sys/class/tty that have a device behind them, the USB device's
//            maker, product, ids and serial number from sysfs, the /dev/serial/by-id names
//   Windows: the ports in the registry's HARDWARE\DEVICEMAP\SERIALCOMM, the friendly name and
//            USB ids of the device that claims each
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace capture {

struct UsbIds {
    std::string vendor;        // four hex digits, "0403"
    std::string product;       // four hex digits, "6001"
    std::string serialNumber;  // empty when the device has none
};

struct SerialPort {
    std::string device;       // what grab takes: "/dev/ttyUSB0", "COM3"
    std::string description;  // "FTDI FT232R USB UART", "USB Serial Port"; may be empty
    std::optional<UsbIds> usb;
    std::vector<std::string> byId;  // Linux: the port's names under /dev/serial/by-id, sorted
};

struct PortSources {
    // Linux: the folder that stands for / (its sys/ and dev/ are read, its dev/ names the
    // ports), so a copy of the system's tree can be read in its place. Windows reads the
    // registry and ignores it.
    std::filesystem::path root = "/";
};

// Names a folder to read in place of / when listing ports (Linux): a copy of the system's
// sys/ and dev/ trees, which `velumar ports` and the window's device dialog read in tests.
inline constexpr const char* kPortsRootVariable = "VELUMAR_PORTS_ROOT";

// The sources the environment names: kPortsRootVariable's folder when it is set and not
// empty, else the system's own.
PortSources portSourcesFromEnvironment();

// Sorted by device name, numbers by value (ttyUSB2 before ttyUSB10, COM3 before COM10). Text
// read from the system is cut to one line of printable characters.
std::vector<SerialPort> listSerialPorts(const PortSources& sources = {});

// For the platform files: the order above, and text from the system made safe to print.
bool portNameBefore(std::string_view left, std::string_view right);
std::string printableText(std::string_view text);

}  // namespace capture
