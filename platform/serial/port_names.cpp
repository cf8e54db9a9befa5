/*
 * Maps port names to numbers and numbers to the device path to open. CreateFileA runs the two
 * steps in turn: portNumberFromName parses the name strictly, then devicePath prefers a link in
 * the device folder over the built-in ranges. The environment is read afresh on each lookup, and a
 * variable set to nothing counts as unset.
 */
#include "platform/serial/port_names.h"

#include <sys/stat.h>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>

namespace serial {

namespace {

// Seven characters once the escapes are resolved. The letters must be upper case, because the
// parser raises only the caller's name before comparing.
constexpr std::string_view kPortPrefix = "\\\\.\\COM";

struct TtyRange {
    int firstPort;
    const char* tty;
};
constexpr TtyRange kDefaultRanges[] = {{1, "ttyS"}, {33, "ttyUSB"}, {65, "ttyACM"}};
constexpr int kPortsPerRange = 32;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// The kernel lists every legacy UART slot as a tty; slots without a chip report type 0.
bool hasNoHardware(const std::string& root, const std::string& tty) {
    // A tty without a readable type file counts as present, since the read then fails and the
    // result is false.
    std::ifstream typeFile(root + "/sys/class/tty/" + tty + "/type");
    int type = -1;
    return typeFile >> type && type == 0;
}

std::string defaultDevicePath(int port) {
    for (const TtyRange& range : kDefaultRanges) {
        // Port 40 gives 39 in the first range, which is too high, then 40 - 33 = 7 in the second:
        // ttyUSB7.
        const int index = port - range.firstPort;
        if (index < 0 || index >= kPortsPerRange)
            continue;
        const std::string root = environment(kSystemRootVariable);
        const std::string tty = range.tty + std::to_string(index);
        return hasNoHardware(root, tty) ? std::string() : root + "/dev/" + tty;
    }
    return {};
}

} // namespace

std::string portName(int port) {
    return std::string(kPortPrefix) + std::to_string(port);
}

int portNumberFromName(std::string_view name) {
    if (name.size() <= kPortPrefix.size())
        return 0;
    for (std::size_t i = 0; i < kPortPrefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(name[i])) != kPortPrefix[i])
            return 0;
    }
    const std::string_view digits = name.substr(kPortPrefix.size());
    if (digits.front() == '0')
        return 0;
    int number = 0;
    // Parsing stops quietly at the first non-digit, so the end check rejects "12x"; the sign test
    // rejects "-1", and a number too large for an int comes back as an error.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || number <= 0)
        return 0;
    return number;
}

std::string deviceFolder() {
    const std::string devices = environment(kDevicesVariable);
    if (!devices.empty())
        return devices;
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty())
        config = environment("HOME") + "/.config";
    return config + "/Portlynx/devices";
}

std::string devicePath(int port) {
    const std::string link = deviceFolder() + "/com" + std::to_string(port);
    struct stat entry {};
    // lstat looks at the link itself, so a link whose target is gone still claims the port instead
    // of falling back to the default device.
    if (::lstat(link.c_str(), &entry) == 0)
        return link;
    return defaultDevicePath(port);
}

} // namespace serial
