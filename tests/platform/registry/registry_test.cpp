// String values of the machine's keys read through open, query and close, and the keys this
// machine offers: the system-information program found on the search path.
#include "platform/registry/registry.h"

#include "tests/support/temp_folder.h"

#include <QFile>

#include <cstring>

#include <gtest/gtest.h>

namespace {

using namespace win32;

// Replaces the machine's keys with a table of one key holding one value, so results do not depend
// on the computer. The table belongs to the whole process, so the destructor takes it out again
// with nullopt.
class RegistryTest : public ::testing::Test {
protected:
    RegistryTest() {
        registry::setMachineKeysForTests(registry::MachineKeys{
            {"SOFTWARE\\Microsoft\\Shared Tools Location", {{"MSINFO", "/opt/info"}}}});
    }
    ~RegistryTest() override { registry::setMachineKeysForTests(std::nullopt); }
};

TEST_F(RegistryTest, AValueReadsWithItsTerminatingZeroWhateverTheLetterCase) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\microsoft\\shared tools location", 0,
                            KEY_QUERY_VALUE, &key),
              LONG(ERROR_SUCCESS));
    char buffer[1024];
    // Filled with 'x' so that the string comparison below holds only if the query wrote the
    // terminating zero itself.
    std::memset(buffer, 'x', sizeof buffer);
    // Goes in as the buffer's capacity and comes back as the bytes stored: nine characters of
    // "/opt/info" plus the zero make 10.
    DWORD size = sizeof buffer;
    DWORD type = 0;
    EXPECT_EQ(
        RegQueryValueExA(key, "msinfo", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size),
        LONG(ERROR_SUCCESS));
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_STREQ(buffer, "/opt/info");
    EXPECT_EQ(RegCloseKey(key), LONG(ERROR_SUCCESS));
    // Closing ends the handle's life, so a second close of the same handle must be refused.
    EXPECT_EQ(RegCloseKey(key), LONG(ERROR_INVALID_HANDLE));
}

TEST_F(RegistryTest, MissingKeysValuesAndShortBuffersFailWithTheirErrors) {
    HKEY key = nullptr;
    // The table holds "Shared Tools Location" but not this key; a similar beginning of the name
    // must not match.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", 0,
                            KEY_QUERY_VALUE, &key),
              LONG(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(RegOpenKeyExA(nullptr, "SOFTWARE", 0, KEY_QUERY_VALUE, &key),
              LONG(ERROR_INVALID_HANDLE));
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools Location", 0,
                            KEY_QUERY_VALUE, &key),
              LONG(ERROR_SUCCESS));
    BYTE buffer[4];
    DWORD size = sizeof buffer;
    EXPECT_EQ(RegQueryValueExA(key, "PATH", nullptr, nullptr, buffer, &size),
              LONG(ERROR_FILE_NOT_FOUND));
    // Four bytes cannot hold the value. The call fails but sets the size to the 10 bytes needed,
    // so a caller can make room and ask again.
    EXPECT_EQ(RegQueryValueExA(key, "MSINFO", nullptr, nullptr, buffer, &size),
              LONG(ERROR_MORE_DATA));
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(RegCloseKey(key), LONG(ERROR_SUCCESS));
}

// Runs without the fixture, so the keys come from a search of PATH, which is narrowed to one
// temporary folder that is empty at first.
TEST(MachineKeys, NameTheSystemInformationProgramFoundOnTheSearchPathOrNothing) {
    const QByteArray savedPath = qgetenv("PATH");
    test::TempFolder bin;
    qputenv("PATH", bin.path().toLocal8Bit());
    EXPECT_TRUE(registry::machineKeys().empty());

    bin.write("kinfocenter", "#!/bin/sh\n");
    // The file is also made executable, as a program on the search path has to be.
    QFile(bin.filePath("kinfocenter")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    const registry::MachineKeys keys = registry::machineKeys();
    // PATH is restored before the first ASSERT, which would leave the test at once on failure and
    // skip this line.
    qputenv("PATH", savedPath);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys.begin()->first, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
    EXPECT_EQ(keys.begin()->second.at("PATH"), bin.filePath("kinfocenter"));
}

} // namespace
