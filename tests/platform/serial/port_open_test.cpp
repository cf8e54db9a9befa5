/*
 * Tests which names open a port, who may hold it and what closing does. Port numbers are linked to
 * pseudo-terminals in a temporary setup, and CreateFileA is called directly or through a helper. A
 * name that leads to no tty gives "file not found", while a tty already held gives "access
 * denied". Closing the handle frees the tty for the next open.
 */
#include "platform/core/last_error.h"
#include "platform/serial/comm_api.h"

#include "tests/support/open_port.h"
#include "tests/support/serial_ports.h"
#include "tests/support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace win32;

class PortOpen : public ::testing::Test {
protected:
    test::SerialPorts ports;
};

TEST_F(PortOpen, OpensTheTtyLinkedToThePortNumber) {
    test::PtyPort& device = ports.add(12);
    const HANDLE handle = test::openPort(12);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    // Nothing in this test clears the error first, so a successful open is expected to leave the
    // success code behind.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // Rules out both zero and INVALID_HANDLE_VALUE, which is -1.
    EXPECT_GT(longFromHandle(handle), 0);
    ASSERT_TRUE(test::setLine(handle));

    const char text[] = "S\r\n";
    DWORD written = 0;
    // The array has 4 bytes with its terminator; a length of 3 keeps the zero byte off the line.
    ASSERT_TRUE(WriteFile(handle, text, 3, &written, nullptr));
    EXPECT_EQ(device.receive(3), QByteArray("S\r\n"));
    EXPECT_TRUE(CloseHandle(handle));
}

TEST_F(PortOpen, AbsentPortFailsWithFileNotFound) {
    // Port 12 exists, so the last three names below fail for their spelling and not for want of a
    // device.
    ports.add(12);
    for (const char* name : {"\\\\.\\COM5", "\\\\.\\COM012", "\\\\.\\COM12:", "COM12"}) {
        SetLastError(0);
        EXPECT_EQ(CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr),
                  INVALID_HANDLE_VALUE)
            << name;
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND) << name;
    }
}

TEST_F(PortOpen, LinkToSomethingOtherThanATtyIsNoPort) {
    test::TempFolder files;
    // Covers a regular file, a character device that is not a tty, and a link to nothing.
    files.write("plain", "text");
    ports.link(1, files.filePath("plain"));
    ports.link(2, "/dev/null");
    ports.link(3, files.filePath("missing"));
    for (int port : {1, 2, 3}) {
        EXPECT_EQ(test::openPort(port), INVALID_HANDLE_VALUE) << port;
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND) << port;
    }
}

TEST_F(PortOpen, HeldPortIsDeniedToEveryOtherHandle) {
    ports.add(4);
    const HANDLE held = test::openPort(4);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    EXPECT_EQ(test::openPort(4), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Asking for other access rights does not get around the hold.
    EXPECT_EQ(test::openPort(4, GENERIC_ALL), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    ASSERT_TRUE(CloseHandle(held));
    const HANDLE again = test::openPort(4);
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    CloseHandle(again);
}

TEST_F(PortOpen, TwoLinksToOneTtyShareItsLock) {
    test::PtyPort& device = ports.add(7);
    // Both numbers lead to one tty, so the hold must belong to the tty and not to the port number
    // or link.
    ports.link(8, device.ttyPath());
    const HANDLE first = test::openPort(7);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    EXPECT_EQ(test::openPort(8), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(first);
}

TEST_F(PortOpen, DefaultMappingOpensTheMachineTtys) {
    // Created outside the fixture's ports, so no link is made for its number and the open has to
    // use the default mapping, where 33 is ttyUSB0.
    test::PtyPort usbAdapter;
    const QString dev = ports.systemRoot() + "/dev";
    ASSERT_TRUE(QDir().mkpath(dev));
    ASSERT_TRUE(QFile::link(usbAdapter.ttyPath(), dev + "/ttyUSB0"));
    const HANDLE handle = test::openPort(33);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    CloseHandle(handle);

    EXPECT_EQ(test::openPort(34), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(PortOpen, OpeningAndClosingLeaveTheLineAsItWas) {
    test::PtyPort& device = ports.add(1);
    // The baseline is taken before the open, and no line settings are applied in between, so any
    // difference would come from opening or closing.
    const termios before = device.lineSettings();
    const HANDLE handle = test::openPort(1, GENERIC_ALL);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    CloseHandle(handle);
    const termios after = device.lineSettings();
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
}

TEST_F(PortOpen, ClosingAnInvalidHandleFails) {
    ports.add(1);
    const HANDLE handle = test::openPort(1);
    ASSERT_TRUE(CloseHandle(handle));
    // The first value was valid until it was closed; a second close must fail like the others.
    for (HANDLE invalid : {handle, INVALID_HANDLE_VALUE, handleFromLong(0)}) {
        EXPECT_FALSE(CloseHandle(invalid));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
}

} // namespace
