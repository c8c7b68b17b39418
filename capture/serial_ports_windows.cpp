// Serial ports on Windows, from the registry: the ports the drivers announce under
// HARDWARE\DEVICEMAP\SERIALCOMM, and for each the device under SYSTEM\CurrentControlSet\Enum
// whose Device Parameters name that port (its friendly name, and the ids in its USB
// hardware id).
#include <windows.h>

#include <algorithm>
#include <array>
#include <cwchar>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

#include "capture/serial_ports.h"

namespace capture {

namespace {

constexpr wchar_t kSerialCommKey[] = L"HARDWARE\\DEVICEMAP\\SERIALCOMM";
constexpr wchar_t kDevicesKey[] = L"SYSTEM\\CurrentControlSet\\Enum";
constexpr wchar_t kDeviceParameters[] = L"Device Parameters";
// Present only while the device runs: of two devices that claim a port, the unplugged one
// has none.
constexpr wchar_t kRunningDeviceKey[] = L"Control";
// Registry key names are at most 255 characters, and port names far shorter.
constexpr DWORD kMaxKeyName = 256;
constexpr std::size_t kUsbIdDigits = 4;

struct Key {
    HKEY handle = nullptr;
    Key() = default;
    explicit Key(HKEY parent, const std::wstring& path) {
        if (RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
            handle = nullptr;
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() {
        if (handle) RegCloseKey(handle);
    }
    explicit operator bool() const { return handle != nullptr; }
};

std::string utf8Of(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length,
                        nullptr, nullptr);
    return text;
}

std::wstring stringValue(HKEY key, const wchar_t* subkey, const wchar_t* name) {
    DWORD bytes = 0;
    if (RegGetValueW(key, subkey, name, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
        return {};
    std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    if (RegGetValueW(key, subkey, name, RRF_RT_REG_SZ, nullptr, value.data(), &bytes) !=
        ERROR_SUCCESS)
        return {};
    value.resize(wcsnlen(value.c_str(), value.size()));
    return value;
}

std::vector<std::wstring> subkeyNames(HKEY key) {
    std::vector<std::wstring> names;
    std::array<wchar_t, kMaxKeyName> name{};
    for (DWORD index = 0;; ++index) {
        DWORD length = kMaxKeyName;
        const LONG status =
            RegEnumKeyExW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status == ERROR_SUCCESS) names.emplace_back(name.data(), length);
    }
    return names;
}

// The port names SERIALCOMM lists ("COM3"), each once.
std::vector<std::string> announcedPorts() {
    std::vector<std::string> ports;
    const Key key(HKEY_LOCAL_MACHINE, kSerialCommKey);
    if (!key) return ports;
    std::array<wchar_t, kMaxKeyName> name{};
    std::array<wchar_t, kMaxKeyName> data{};
    for (DWORD index = 0;; ++index) {
        DWORD nameLength = kMaxKeyName;
        DWORD dataBytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        DWORD type = 0;
        const LONG status = RegEnumValueW(key.handle, index, name.data(), &nameLength, nullptr,
                                          &type, reinterpret_cast<BYTE*>(data.data()), &dataBytes);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS || type != REG_SZ) continue;
        const std::wstring port(data.data(), wcsnlen(data.data(), dataBytes / sizeof(wchar_t)));
        if (!port.empty()) ports.push_back(printableText(utf8Of(port)));
    }
    std::sort(ports.begin(), ports.end());
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}

// The four hex digits after `tag` ("VID_") in a hardware id, or nothing; in small letters, as
// USB ids are written elsewhere.
std::string hexAfter(const std::wstring& id, const wchar_t* tag) {
    const auto at = id.find(tag);
    if (at == std::wstring::npos) return {};
    std::wstring digits = id.substr(at + wcslen(tag), kUsbIdDigits);
    if (digits.size() != kUsbIdDigits || !std::all_of(digits.begin(), digits.end(), [](wchar_t c) {
            return std::iswxdigit(c) != 0;
        }))
        return {};
    std::transform(digits.begin(), digits.end(), digits.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return utf8Of(digits);
}

struct Claim {
    SerialPort port;
    bool running = false;
};

// What one device instance tells of the port it claims.
Claim claimOf(HKEY instance, const std::wstring& enumerator, const std::wstring& deviceId,
              const std::wstring& instanceId) {
    Claim claim;
    claim.running = static_cast<bool>(Key(instance, kRunningDeviceKey));
    claim.port.description = printableText(utf8Of(stringValue(instance, nullptr, L"FriendlyName")));
    const std::string vendor = hexAfter(deviceId, L"VID_");
    const std::string product = hexAfter(deviceId, L"PID_");
    if (!vendor.empty() && !product.empty()) {
        // A USB device's instance is its serial number when it has one; one made up by
        // Windows holds "&".
        const bool serial = _wcsicmp(enumerator.c_str(), L"USB") == 0 &&
                            instanceId.find(L'&') == std::wstring::npos;
        claim.port.usb =
            UsbIds{vendor, product, serial ? printableText(utf8Of(instanceId)) : std::string()};
    }
    return claim;
}

// The devices that claim a port, by port name: each instance under Enum, three levels down
// (enumerator, device id, instance: USB\VID_0403&PID_6001\A50285BI).
std::map<std::string, std::vector<Claim>> claimsOfPorts() {
    std::map<std::string, std::vector<Claim>> claims;
    const Key devices(HKEY_LOCAL_MACHINE, kDevicesKey);
    if (!devices) return claims;
    for (const std::wstring& enumerator : subkeyNames(devices.handle)) {
        const Key enumeratorKey(devices.handle, enumerator);
        if (!enumeratorKey) continue;
        for (const std::wstring& deviceId : subkeyNames(enumeratorKey.handle)) {
            const Key deviceKey(enumeratorKey.handle, deviceId);
            if (!deviceKey) continue;
            for (const std::wstring& instanceId : subkeyNames(deviceKey.handle)) {
                const Key instance(deviceKey.handle, instanceId);
                if (!instance) continue;
                const std::wstring portName =
                    stringValue(instance.handle, kDeviceParameters, L"PortName");
                if (portName.empty()) continue;
                Claim claim = claimOf(instance.handle, enumerator, deviceId, instanceId);
                claim.port.device = printableText(utf8Of(portName));
                claims[claim.port.device].push_back(std::move(claim));
            }
        }
    }
    return claims;
}

// "USB Serial Port (COM3)" is shown beside COM3 as "USB Serial Port".
std::string withoutPortName(const std::string& name, const std::string& port) {
    const std::string suffix = " (" + port + ")";
    if (name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        return name.substr(0, name.size() - suffix.size());
    return name;
}

}  // namespace

std::vector<SerialPort> listSerialPorts(const PortSources&) {
    auto claims = claimsOfPorts();
    std::vector<SerialPort> ports;
    for (const std::string& name : announcedPorts()) {
        SerialPort port;
        port.device = name;
        std::vector<Claim>& claimed = claims[name];
        std::stable_partition(claimed.begin(), claimed.end(),
                              [](const Claim& claim) { return claim.running; });
        if (!claimed.empty()) {
            port = std::move(claimed.front().port);
            port.description = withoutPortName(port.description, name);
        }
        ports.push_back(std::move(port));
    }
    std::sort(ports.begin(), ports.end(), [](const SerialPort& left, const SerialPort& right) {
        return portNameBefore(left.device, right.device);
    });
    return ports;
}

}  // namespace capture
