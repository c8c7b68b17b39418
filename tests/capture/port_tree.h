// A small copy of the parts of /sys and /dev that tell the serial ports, laid out as the kernel
// and udev lay them out, relative symlinks included, under a test's own folder: what
// capture::listSerialPorts reads in place of /.
#pragma once

#include <filesystem>
#include <string>

namespace porttest {

struct UsbSerialPort {
    std::string tty;           // "ttyUSB0" (a usb-serial driver) or "ttyACM0" (cdc_acm)
    std::string busPort;       // where it is plugged in: "1-2"
    std::string vendor;        // idVendor, "0403"
    std::string product;       // idProduct, "6001"
    std::string manufacturer;  // the string descriptors; empty: the device has none
    std::string productName;
    std::string serialNumber;
    std::string byId;  // its name under /dev/serial/by-id; empty: none
};

void addUsbSerialPort(const std::filesystem::path& root, const UsbSerialPort& port);

// A UART found by ACPI (pnp, driver "serial"), behind the serial core's two levels.
void addBoardPort(const std::filesystem::path& root, const std::string& tty,
                  const std::string& pnpId);

// A port the 8250 driver makes whether or not a UART is there, as newer kernels (behind the
// serial core) and older ones (straight on the platform device) lay it out.
void addPlaceholderPort(const std::filesystem::path& root, const std::string& tty,
                        bool behindSerialCore);

// A virtual console or the like: a tty with no device.
void addVirtualTty(const std::filesystem::path& root, const std::string& tty);

// root/dev/TTY as a link to `node`, such as a pseudo-terminal's slave.
void addDeviceNode(const std::filesystem::path& root, const std::string& tty,
                   const std::filesystem::path& node);

}  // namespace porttest
