// The per-user registry file and creation through it. Each test binary has its own
// XDG_CONFIG_HOME, so the file starts absent.
#include "platform/automation/automation.h"
#include "platform/automation/registry.h"

#include "tests/support/full_disk.h"

#include <QFile>

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

namespace registry = automation::registry;

TEST(Registry, LivesUnderTheConfigurationFolder) {
    // The expected path is built from the environment, so the test needs XDG_CONFIG_HOME to be
    // set.
    EXPECT_EQ(registry::filePath(),
              qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/automation/registry.ini"));
}

TEST(Registry, StoresValuesUnderKeysWithoutRegardToCase) {
    // The name @ stands for the key's default value, which value() reads when it is given no name.
    ASSERT_TRUE(registry::setValue(QStringLiteral("Classes\\Test.One\\CLSID"), QStringLiteral("@"),
                                   QStringLiteral("{00000000-0000-0000-0000-000000000001}")));
    EXPECT_EQ(registry::value(QStringLiteral("classes\\test.one\\clsid")),
              QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
    // A second write to the same key and name replaces the first value instead of adding another
    // line.
    ASSERT_TRUE(registry::setValue(QStringLiteral("Classes\\Test.One\\CLSID"), QStringLiteral("@"),
                                   QStringLiteral("{00000000-0000-0000-0000-000000000002}")));
    EXPECT_EQ(registry::value(QStringLiteral("Classes\\Test.One\\CLSID")),
              QStringLiteral("{00000000-0000-0000-0000-000000000002}"));
    // The file itself is read here because its text form matters too: the key as a section heading
    // in the case it was written with, then name=value.
    QFile file(registry::filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains(
        "[Classes\\Test.One\\CLSID]\n@={00000000-0000-0000-0000-000000000002}\n"));
}

TEST(Registry, DeletingAKeyRemovesEverythingBelowItOnly) {
    registry::setValue(QStringLiteral("Classes\\Two"), QStringLiteral("@"), QStringLiteral("a"));
    registry::setValue(QStringLiteral("Classes\\Two\\Sub"), QStringLiteral("x"),
                       QStringLiteral("b"));
    // Twofold begins with the same letters as Two but is its sibling. A deletion that compared
    // bare prefixes without the separator would remove it as well.
    registry::setValue(QStringLiteral("Classes\\Twofold"), QStringLiteral("@"),
                       QStringLiteral("c"));
    ASSERT_TRUE(registry::deleteTree(QStringLiteral("Classes\\Two")));
    EXPECT_FALSE(registry::value(QStringLiteral("Classes\\Two")));
    EXPECT_FALSE(registry::value(QStringLiteral("Classes\\Two\\Sub"), QStringLiteral("x")));
    EXPECT_EQ(registry::value(QStringLiteral("Classes\\Twofold")), QStringLiteral("c"));
}

TEST(Registry, AChangeThatCannotBeStoredOnAFullDiskFailsAndTheFileStaysWhole) {
    ASSERT_TRUE(registry::setValue(QStringLiteral("Classes\\Kept"), QStringLiteral("@"),
                                   QStringLiteral("a")));
    // The result is declared outside the block because the checks have to run after the full disk
    // has ended.
    bool stored = true;
    {
        // The guard's scope limits the simulated full disk to this one write.
        const test::FullDiskForFiles full;
        stored = registry::setValue(QStringLiteral("Classes\\Lost"), QStringLiteral("@"),
                                    QStringLiteral("b"));
    }
    EXPECT_FALSE(stored);
    // The earlier value must still be readable and the failed one absent, so a failed write may
    // neither truncate the file nor leave its change visible to later reads.
    EXPECT_EQ(registry::value(QStringLiteral("Classes\\Kept")), QStringLiteral("a"));
    EXPECT_FALSE(registry::value(QStringLiteral("Classes\\Lost")));
}

TEST(Creation, AnUnknownProgIdOrClassFailsWithoutCrashing) {
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(u"No.Such", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromProgID(nullptr, &clsid), E_INVALIDARG);
    // A non-null start value makes the later check meaningful: the null must have been written by
    // the failing call.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(&clsid, nullptr, CLSCTX_INPROC_SERVER, &IID_IDispatch, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(CoCreateInstance(&clsid, nullptr, CLSCTX_INPROC_SERVER, &IID_IDispatch, nullptr),
              E_POINTER);
}

TEST(Creation, AClassWhoseLibraryIsMissingFailsToLoad) {
    registry::setValue(
        QStringLiteral("Classes\\CLSID\\{00000000-0000-0000-0000-0000000000AA}\\InprocServer32"),
        QStringLiteral("@"), QStringLiteral("/nonexistent/library.ocx"));
    // The last byte of Data4 forms the last two digits of the text, so this identifier matches the
    // key ending in AA above.
    const CLSID clsid{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0xAA}};
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(&clsid, nullptr, CLSCTX_INPROC_SERVER, &IID_IDispatch, &object),
              CO_E_DLLNOTFOUND);
}

TEST(Creation, EachEntryFailsForALibraryThatWillNotLoadOrLacksItsExport) {
    Dl_info self{};
    // dladdr gives the path of the module that holds CoCreateInstance. That file exists, so it
    // must be told apart from a missing one by a different error code.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&CoCreateInstance), &self), 0);
    const struct {
        QString path;
        HRESULT expected;
    } cases[] = {
        {QStringLiteral("/nonexistent/library.ocx"), CO_E_DLLNOTFOUND},
        {QString::fromLocal8Bit(self.dli_fname), CO_E_ERRORINDLL},
    };
    const CLSID clsid{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0xAB}};
    for (const auto& c : cases) {
        // Each pass overwrites both entries with its own path, so the second pass no longer sees
        // the missing library. The same GUID serves as class and as type library identifier.
        registry::setValue(QStringLiteral("Classes\\CLSID\\{00000000-0000-0000-0000-"
                                          "0000000000AB}\\InprocServer32"),
                           QStringLiteral("@"), c.path);
        registry::setValue(QStringLiteral("Classes\\TypeLib\\{00000000-0000-0000-0000-"
                                          "0000000000AB}\\1.0"),
                           QStringLiteral("@"), c.path);
        void* object = nullptr;
        EXPECT_EQ(CoCreateInstance(&clsid, nullptr, CLSCTX_INPROC_SERVER, &IID_IDispatch, &object),
                  c.expected)
            << c.path.toStdString();
        // The arguments 1 and 0 are the major and minor version and select the key 1.0 written
        // above.
        ITypeLibrary* library = nullptr;
        EXPECT_EQ(LoadRegTypeLib(&clsid, 1, 0, 0, &library), c.expected) << c.path.toStdString();
        // The converted path is a temporary that lives until the end of the full expression, long
        // enough for the call. Both values of the last argument must report the same error as
        // creation does.
        EXPECT_EQ(RegisterServerLibrary(c.path.toLocal8Bit().constData(), 0), c.expected);
        EXPECT_EQ(RegisterServerLibrary(c.path.toLocal8Bit().constData(), 1), c.expected);
    }
}

} // namespace
