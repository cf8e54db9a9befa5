#pragma once
// Where a port name leads on this machine.
//
// "\\.\COMn" first looks for a link "comN" in the device folder, which points at a tty. Without
// a link, ports 1 to 32 are /dev/ttyS0 to /dev/ttyS31, ports 33 to 64 /dev/ttyUSB0 to
// /dev/ttyUSB31 and ports 65 to 96 /dev/ttyACM0 to /dev/ttyACM31; a tty whose UART the kernel
// reports as unknown (type 0 in /sys/class/tty) has no hardware behind it and counts as absent.
// Other ports exist only through links.
#include <string>
#include <string_view>

namespace serial {

// The device folder, when set: $PORTLYNX_DEVICES; otherwise
// ${XDG_CONFIG_HOME:-$HOME/.config}/Portlynx/devices.
inline constexpr const char* kDevicesVariable = "PORTLYNX_DEVICES";
// A folder that stands for "/" when the default mapping looks at /dev and /sys, so tests can
// give it ttys of their own; unset on a real installation.
inline constexpr const char* kSystemRootVariable = "PORTLYNX_SYSTEM_ROOT";

// "\\.\COM" followed by the port number in decimal.
std::string portName(int port);

// The number that "\\.\COMn" names (COM in any case, n decimal from 1 without leading zeros),
// or 0 when the name names no port.
int portNumberFromName(std::string_view name);

std::string deviceFolder();

// The path to open for the port, or "" when the port has no device.
std::string devicePath(int port);

} // namespace serial
