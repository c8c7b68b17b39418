/*
 * Builds device folders, attribute files and symlinks under a root the caller gives, so that a
 * port search can run against them without hardware. Each kind of port picks its device path, ties
 * the devices on it to a bus and driver, and last hangs the tty below the innermost device and
 * links it from the class folder. Device paths stay relative to the root and are joined to it at
 * each use. Nothing is remembered between calls, so ports of several kinds can share one root.
 */
#include "tests/capture/port_tree.h"

#include <fstream>

namespace porttest {

namespace {

namespace fs = std::filesystem;

// No leading slash: joining an absolute path to the root would discard the root and lead to the
// real /sys.
const fs::path kPciUsbHost = "sys/devices/pci0000:00/0000:00:14.0/usb1";

// A link as sysfs makes them: relative to the folder it is in. Devices that several ports
// share get theirs once.
void link(const fs::path& at, const fs::path& target) {
    // is_symlink looks at the link itself, so one whose target is absent still counts as present.
    // Without this return, a second port on the same device would make create_symlink throw.
    if (fs::is_symlink(at)) return;
    fs::create_directories(at.parent_path());
    // The relative path is worked out from the text alone, so the target need not exist:
    // dev/serial/by-id/X to dev/ttyUSB2 becomes "../../ttyUSB2".
    fs::create_symlink(target.lexically_relative(at.parent_path()), at);
}

// Attributes end with a line feed, as sysfs writes them.
void attribute(const fs::path& folder, const std::string& name, const std::string& value) {
    // An empty value makes no file at all, which is how a device without that string looks.
    if (value.empty()) return;
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << value << '\n';
}

// The driver folder is made first so that both links have something to lead to. With an empty
// driver the device gets its subsystem link only.
void onBus(const fs::path& root, const fs::path& device, const std::string& bus,
           const std::string& driver) {
    fs::create_directories(root / "sys/bus" / bus / "drivers" / driver);
    link(root / device / "subsystem", root / "sys/bus" / bus);
    if (!driver.empty())
        link(root / device / "driver", root / "sys/bus" / bus / "drivers" / driver);
}

// The tty's own folder below its device, its device link and its class link.
void addTty(const fs::path& root, const fs::path& device, const std::string& tty) {
    const fs::path folder = root / device / "tty" / tty;
    fs::create_directories(folder);
    link(folder / "device", root / device);
    // Every port gets the same device number, so ports in this tree can be told apart only by name
    // and place.
    attribute(folder, "dev", "188:0");
    link(root / "sys/class/tty" / tty, folder);
}

}  // namespace

void addUsbSerialPort(const fs::path& root, const UsbSerialPort& port) {
    const fs::path usbDevice = kPciUsbHost / port.busPort;
    attribute(root / usbDevice, "idVendor", port.vendor);
    attribute(root / usbDevice, "idProduct", port.product);
    attribute(root / usbDevice, "manufacturer", port.manufacturer);
    attribute(root / usbDevice, "product", port.productName);
    attribute(root / usbDevice, "serial", port.serialNumber);
    onBus(root, usbDevice, "usb", "usb");
    // For busPort "1-2" the interface is usb1/1-2/1-2:1.0. The ids and strings sit one level up,
    // on the USB device, so a reader has to climb from the tty to find them.
    const fs::path interface = usbDevice / (port.busPort + ":1.0");
    attribute(root / interface, "bInterfaceClass", port.tty.starts_with("ttyACM") ? "02" : "ff");
    if (port.tty.starts_with("ttyACM")) {
        onBus(root, interface, "usb", "cdc_acm");
        addTty(root, interface, port.tty);
    } else {
        // A usb-serial driver puts a port device named like the tty between interface and tty, on
        // a bus of its own; a ttyACM hangs straight on the interface.
        const fs::path serialPort = interface / port.tty;
        onBus(root, interface, "usb", "ftdi_sio");
        fs::create_directories(root / serialPort);
        onBus(root, serialPort, "usb-serial", "ftdi_sio");
        addTty(root, serialPort, port.tty);
    }
    // dev/TTY itself is not made here, so this link dangles until addDeviceNode adds the node.
    if (!port.byId.empty()) link(root / "dev/serial/by-id" / port.byId, root / "dev" / port.tty);
}

void addBoardPort(const fs::path& root, const std::string& tty, const std::string& pnpId) {
    const fs::path board = fs::path("sys/devices/pnp0") / pnpId;
    onBus(root, board, "pnp", "serial");
    // For "00:01" the levels are 00:01, 00:01:0 and 00:01:0.0. The tty's nearest device is thus on
    // the serial-base bus, and the pnp device is found two levels above it.
    const fs::path controller = board / (pnpId + ":0");
    const fs::path corePort = controller / (pnpId + ":0.0");
    fs::create_directories(root / corePort);
    onBus(root, controller, "serial-base", "ctrl");
    onBus(root, corePort, "serial-base", "port");
    addTty(root, corePort, tty);
}

void addPlaceholderPort(const fs::path& root, const std::string& tty, bool behindSerialCore) {
    const fs::path platform = "sys/devices/platform/serial8250";
    fs::create_directories(root / platform);
    onBus(root, platform, "platform", "serial8250");
    if (!behindSerialCore) {
        addTty(root, platform, tty);
        return;
    }
    // substr(4) drops "ttyS", so "ttyS1" becomes serial8250:0.1. The name must have at least four
    // characters, or substr throws.
    const fs::path corePort = platform / "serial8250:0" / ("serial8250:0." + tty.substr(4));
    fs::create_directories(root / corePort);
    onBus(root, corePort.parent_path(), "serial-base", "ctrl");
    onBus(root, corePort, "serial-base", "port");
    addTty(root, corePort, tty);
}

// With no "device" link in its folder, this tty differs from those that addTty makes.
void addVirtualTty(const fs::path& root, const std::string& tty) {
    const fs::path folder = root / "sys/devices/virtual/tty" / tty;
    attribute(folder, "dev", "4:0");
    link(root / "sys/class/tty" / tty, folder);
}

void addDeviceNode(const fs::path& root, const std::string& tty, const fs::path& node) {
    fs::create_directories(root / "dev");
    // The node is stored as given, not made relative, since it may lie outside the root. A second
    // call for the same tty throws, as the link is already there.
    fs::create_symlink(node, root / "dev" / tty);
}

}  // namespace porttest
