/*
 * Tests how a port name becomes a number and how the number becomes a device path. A link named
 * after the port in the device folder wins; otherwise ports 1 to 96 map to three tty families, and
 * an empty path means there is no such port. The device folder itself depends on environment
 * variables, which the tests replace for a while and then restore.
 */
#include "platform/serial/port_names.h"

#include "tests/support/serial_ports.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sets environment variables for one test and puts them back afterwards.
class Environment {
public:
    // Restores in the order of saving, so a name should be set once per object: with two saves of
    // one name, the later one would win and leave the test's own value behind.
    ~Environment() {
        for (const auto& [name, value] : m_saved) {
            // A null value marks a variable that was not set, which differs from one set to an
            // empty string.
            if (value.isNull())
                qunsetenv(name.constData());
            else
                qputenv(name.constData(), value);
        }
    }
    void set(const char* name, const QByteArray& value) {
        // The old value must be saved before the change.
        m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

private:
    std::vector<std::pair<QByteArray, QByteArray>> m_saved;
};

TEST(PortNames, ReadsThePortNumberFromTheName) {
    struct Case {
        const char* name;
        int port;
    };
    // Zero means "not a port name". The prefix is required, letter case is ignored, and leading
    // zeros, signs, spaces and trailing characters are refused. The long number does not fit a
    // 32-bit int and must give 0 instead of a wrapped value.
    const std::vector<Case> cases = {{"\\\\.\\COM1", 1},
                                     {"\\\\.\\COM12", 12},
                                     {"\\\\.\\COM256", 256},
                                     {"\\\\.\\com3", 3},
                                     {"\\\\.\\COM012", 0},
                                     {"\\\\.\\COM0", 0},
                                     {"\\\\.\\COM-1", 0},
                                     {"\\\\.\\COM", 0},
                                     {"\\\\.\\COM1:", 0},
                                     {"\\\\.\\COM 1", 0},
                                     {"COM1", 0},
                                     {"\\\\.\\LPT1", 0},
                                     {"\\\\.\\COM99999999999", 0},
                                     {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(serial::portNumberFromName(c.name), c.port) << c.name;
}

TEST(PortNames, NameOfAPortHasItsNumberInDecimal) {
    EXPECT_EQ(serial::portName(12), "\\\\.\\COM12");
    EXPECT_EQ(serial::portNumberFromName(serial::portName(256)), 256);
}

TEST(PortNames, DeviceFolderComesFromTheEnvironment) {
    struct Case {
        QByteArray devices;
        QByteArray configHome;
        std::string folder;
    };
    // The variable for the folder wins when it has text; unset and empty count the same. Next
    // comes the configuration home, and last .config under HOME.
    const std::vector<Case> cases = {
        {"/srv/ports", "/cfg", "/srv/ports"},
        {QByteArray(), "/cfg", "/cfg/Portlynx/devices"},
        {"", "/cfg", "/cfg/Portlynx/devices"},
        {QByteArray(), QByteArray(), "/home/lab/.config/Portlynx/devices"},
    };
    for (const Case& c : cases) {
        // Created inside the loop, so each case's variables are restored before the next case.
        Environment environment;
        environment.set("HOME", "/home/lab");
        environment.set("PORTLYNX_DEVICES", c.devices);
        environment.set("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(serial::deviceFolder(), c.folder) << c.folder;
    }
}

TEST(PortNames, DefaultMappingCoversTheThreeTtyFamilies) {
    test::SerialPorts ports;
    const std::string dev = ports.systemRoot().toStdString() + "/dev/";
    struct Case {
        int port;
        std::string path;
    };
    // Each family has 32 ports, counted from zero: port 64 is 64 - 33 = 31 in the USB family, and
    // port 65 starts the ACM family at 0. From 97 on there is no default.
    const std::vector<Case> cases = {{1, dev + "ttyS0"},
                                     {32, dev + "ttyS31"},
                                     {33, dev + "ttyUSB0"},
                                     {64, dev + "ttyUSB31"},
                                     {65, dev + "ttyACM0"},
                                     {96, dev + "ttyACM31"},
                                     {97, ""},
                                     {256, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(serial::devicePath(c.port), c.path) << c.port;
}

TEST(PortNames, LinkInTheDeviceFolderComesFirst) {
    test::SerialPorts ports;
    // The target does not exist, and the path returned is that of the link, so the lookup does not
    // depend on where the link leads. Port 33 also has a default, which the link overrides; port
    // 200 has none.
    ports.link(33, "/nowhere");
    ports.link(200, "/nowhere");
    EXPECT_EQ(serial::devicePath(33), ports.deviceFolder().toStdString() + "/com33");
    EXPECT_EQ(serial::devicePath(200), ports.deviceFolder().toStdString() + "/com200");
}

TEST(PortNames, LegacyTtyWithoutHardwareIsAbsent) {
    test::SerialPorts ports;
    const QString sys = ports.systemRoot() + "/sys/class/tty/";
    QDir().mkpath(sys + "ttyS1");
    QDir().mkpath(sys + "ttyS2");
    QFile unknownUart(sys + "ttyS1/type");
    ASSERT_TRUE(unknownUart.open(QIODevice::WriteOnly));
    // Linux reports UART type 0 for a legacy port with no known hardware behind it, and 4 for a
    // 16550A.
    unknownUart.write("0\n");
    // Closing writes out the buffered text before the lookup reads the file.
    unknownUart.close();
    QFile uart16550(sys + "ttyS2/type");
    ASSERT_TRUE(uart16550.open(QIODevice::WriteOnly));
    uart16550.write("4\n");
    uart16550.close();

    // Port 2 maps to ttyS1 and port 3 to ttyS2.
    EXPECT_EQ(serial::devicePath(2), "");
    EXPECT_EQ(serial::devicePath(3), ports.systemRoot().toStdString() + "/dev/ttyS2");
}

} // namespace
