// Serial ports on Linux, from sysfs: every tty under /sys/class/tty with a device behind it,
// the USB device above that device, and the udev names under /dev/serial/by-id.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <system_error>

#include "capture/serial_ports.h"

namespace capture {

namespace {

namespace fs = std::filesystem;

// A tty's device is the USB interface (cdc_acm) or a port below it (usb-serial drivers); the
// USB device is its parent or grandparent. A little more allows for hubs that add a level.
constexpr int kMaxLevelsUpToUsbDevice = 4;
constexpr std::size_t kMaxAttributeLength = 256;
// The 8250 driver makes its ports whether or not a UART answers at their addresses; real
// ones found by ACPI or PCI have their own device.
constexpr std::string_view kPlaceholderUartDevice = "serial8250";
// Newer kernels put a controller and a port device of the serial core between a UART and its
// tty: two levels that say nothing of the hardware.
constexpr std::string_view kSerialCoreBus = "serial-base";
constexpr std::string_view kUsbDeviceAttribute = "idVendor";

std::string attribute(const fs::path& folder, const char* name) {
    std::ifstream file(folder / name, std::ios::binary);
    std::string text(kMaxAttributeLength, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    return printableText(text);
}

// The last name of where a sysfs link points: its driver's or bus's name.
std::string linkedName(const fs::path& link) {
    std::error_code error;
    const fs::path target = fs::read_symlink(link, error);
    return error ? std::string() : printableText(target.filename().string());
}

bool isInside(const fs::path& path, const fs::path& folder) {
    const auto [end, unused] =
        std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

std::optional<fs::path> usbDeviceAbove(const fs::path& device, const fs::path& devices) {
    fs::path folder = device;
    for (int level = 0; level <= kMaxLevelsUpToUsbDevice && isInside(folder, devices); ++level) {
        std::error_code error;
        if (fs::is_regular_file(folder / kUsbDeviceAttribute, error)) return folder;
        folder = folder.parent_path();
    }
    return std::nullopt;
}

std::string joined(const std::string& first, const std::string& second) {
    if (first.empty() || second.empty()) return first + second;
    // Many products repeat their maker.
    if (second.size() >= first.size() &&
        std::equal(first.begin(), first.end(), second.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) ==
                   std::tolower(static_cast<unsigned char>(b));
        })) {
        return second;
    }
    return first + " " + second;
}

// The hardware's own device at or above a tty's device.
fs::path hardwareOf(fs::path device, const fs::path& devices) {
    while (isInside(device.parent_path(), devices) &&
           linkedName(device / "subsystem") == kSerialCoreBus) {
        device = device.parent_path();
    }
    return device;
}

// What stands behind one tty, or nothing for a tty without hardware (virtual consoles,
// pseudo-terminals, placeholders).
std::optional<SerialPort> portOf(const fs::directory_entry& tty, const fs::path& root,
                                 const fs::path& devices) {
    std::error_code error;
    const fs::path linked = fs::canonical(tty.path() / "device", error);
    if (error) return std::nullopt;
    const fs::path device = hardwareOf(linked, devices);
    if (device.filename() == kPlaceholderUartDevice) return std::nullopt;

    SerialPort port;
    port.device = (root / "dev" / tty.path().filename()).generic_string();
    if (const auto usb = usbDeviceAbove(device, devices)) {
        port.description = joined(attribute(*usb, "manufacturer"), attribute(*usb, "product"));
        port.usb = UsbIds{attribute(*usb, "idVendor"), attribute(*usb, "idProduct"),
                          attribute(*usb, "serial")};
    } else {
        const std::string bus = linkedName(device / "subsystem");
        const std::string driver = linkedName(device / "driver");
        port.description = (bus.empty() ? "" : bus + " ") + "device" +
                           (driver.empty() ? "" : ", driver " + driver);
    }
    return port;
}

// The by-id names of each tty, by the tty's name.
std::map<std::string, std::vector<std::string>> byIdNames(const fs::path& folder) {
    std::map<std::string, std::vector<std::string>> names;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path target = fs::read_symlink(entry->path(), error);
        if (error) {
            error.clear();
            continue;
        }
        names[target.filename().string()].push_back(
            printableText(entry->path().filename().string()));
    }
    for (auto& [tty, list] : names) std::sort(list.begin(), list.end());
    return names;
}

}  // namespace

std::vector<SerialPort> listSerialPorts(const PortSources& sources) {
    std::error_code error;
    // Links are followed to where they lead, so only a canonical root tells what is inside.
    const fs::path root = fs::weakly_canonical(sources.root, error);
    if (error) return {};
    const fs::path devices = root / "sys" / "devices";
    auto byId = byIdNames(root / "dev" / "serial" / "by-id");

    std::vector<SerialPort> ports;
    for (fs::directory_iterator tty(root / "sys" / "class" / "tty", error), end;
         !error && tty != end; tty.increment(error)) {
        if (auto port = portOf(*tty, sources.root, devices)) {
            port->byId = std::move(byId[tty->path().filename().string()]);
            ports.push_back(std::move(*port));
        }
    }
    std::sort(ports.begin(), ports.end(), [](const SerialPort& left, const SerialPort& right) {
        return portNameBefore(left.device, right.device);
    });
    return ports;
}

}  // namespace capture
