// A host that knows only the registry and the dispatch identifiers: creates "Quorvel_2.Comm" by
// ProgID from the built and registered library, as the program will.
#include "platform/automation/dispatch_object.h"
#include "platform/automation/qt_variant.h"
#include "platform/automation/registry.h"
#include "platform/core/runtime_error.h"
#include "tests/support/comm_host.h"
#include "tests/support/controls_registration.h"
#include "tests/support/loopback_peer.h"
#include "tests/support/message_box_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstring>

#include <vector>

namespace {

using automation::DispatchObject;
using automation::EventSink;
using namespace test::comm;

// Here the control comes out of the registered library and uses its real transports. The suite
// registers the library once, then each test creates an instance by ProgID and attaches a sink
// that logs its events. Tests set source and address before opening, then compare the log with the
// expected order. The library tests further down skip this fixture and work on the shared
// registry, so those that change it put the built library's entries back.
class CommProgIdTest : public ::testing::Test {
protected:
    // Runs before the first fixture is constructed, which matters because the constructor already
    // looks up the ProgID.
    static void SetUpTestSuite() { ASSERT_TRUE(test::registerBuiltControls()); }

    CommProgIdTest() : comm(DispatchObject::create(QStringLiteral("Quorvel_2.Comm"))) {
        EXPECT_TRUE(test::logCommEvents(sink, comm, events));
    }

    DispatchObject comm;
    EventSink sink;
    test::CommEvents events;
};

// These are the values a host sees before assigning anything. Source 0 means that none is chosen,
// and calls that need one fail with error 91.
TEST_F(CommProgIdTest, ANewInstanceHasItsDefaults) {
    EXPECT_EQ(comm.get(kMaxFrameSize), QVariant(50));
    EXPECT_EQ(comm.get(kMarkersEndOfFrame), QVariant(QStringLiteral("\r\n")));
    EXPECT_EQ(comm.get(kCommSource), QVariant(0));
    EXPECT_EQ(comm.get(kCommOpen), QVariant(false));
    EXPECT_EQ(comm.get(kInputCount), QVariant(0));
}

// Assigning an empty end marker does not leave it empty but brings back "\r\n". Source 5 is stored
// as given, and choosing a source does not open the connection.
TEST_F(CommProgIdTest, PropertiesKeepWhatTheHostAssigns) {
    comm.put(kMaxFrameSize, 77);
    comm.put(kMarkersEndOfFrame, QString());
    comm.put(kCommSource, 5);
    EXPECT_EQ(comm.get(kMaxFrameSize), QVariant(77));
    EXPECT_EQ(comm.get(kMarkersEndOfFrame), QVariant(QStringLiteral("\r\n")));
    EXPECT_EQ(comm.get(kCommSource), QVariant(5));
    EXPECT_EQ(comm.get(kCommOpen), QVariant(false));
}

TEST_F(CommProgIdTest, ATextThatIsNoNumberIsATypeMismatch) {
    try {
        comm.put(kCommSource, QStringLiteral("x"));
        FAIL();
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.number(), 13);
    }
}

// The error is raised before any state event, so the log stays empty.
TEST_F(CommProgIdTest, RaiseCommStateWithoutSourceIsError91) {
    try {
        comm.call(kRaiseCommState);
        FAIL();
    } catch (const rt::RuntimeError& error) {
        EXPECT_EQ(error.number(), 91);
    }
    EXPECT_TRUE(events.empty());
}

// Once a source is set, the state call succeeds and reports closed. For 10061 the control replaces
// the caller's text "refused" with the system's message for that number, while number and source
// pass through.
TEST_F(CommProgIdTest, EventsReachTheAdvisedSink) {
    comm.put(kCommSource, 1);
    comm.call(kRaiseCommState);
    comm.call(kRaiseError, {10061, QStringLiteral("refused"), 1});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (std::pair<DISPID, QVariantList>{4, {false}}));
    EXPECT_EQ(events[1],
              (std::pair<DISPID, QVariantList>{
                  2,
                  {10061,
                   QStringLiteral("No connection could be made because the target machine "
                                  "actively refused it."),
                   1}}));
    // After the sink is detached the control can still raise errors without failing, and the count
    // stays at 2.
    sink.unadvise();
    comm.call(kRaiseError, {1, QStringLiteral("x"), 1});
    EXPECT_EQ(events.size(), 2u);
}

// While closed, even 70000 is accepted without an error, although the same value raises error 380
// on an open connection: the closed state is tested before the time-out value.
TEST_F(CommProgIdTest, OutputDataWhileClosedSendsNothingAndRaisesNothing) {
    comm.put(kCommSource, 2);
    events.clear();
    comm.call(kOutputData, {QStringLiteral("S\r\n")});
    comm.call(kOutputData, {QStringLiteral("S\r\n"), 70000});
    EXPECT_TRUE(events.empty());
}

TEST_F(CommProgIdTest, AboutShowsTheBoxThroughTheHostsSeam) {
    // The capture must be in place before the call, otherwise the box would not reach the test.
    test::MessageBoxCapture box;
    ASSERT_TRUE(box.plugged());
    comm.call(DISPID_ABOUTBOX);
    EXPECT_EQ(box.style, 0);
    EXPECT_EQ(box.title, QStringLiteral("Linkora"));
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("\rVersion: 2.1.5")));
    // Two bare carriage returns make three lines, the last being the version. No line feeds are
    // used as separators.
    EXPECT_EQ(box.text.count(QLatin1Char('\r')), 2);
}

TEST_F(CommProgIdTest, ExchangesFramesWithALoopbackPeerOverTcp) {
    test::LoopbackPeer peer;
    comm.put(kNetRemoteHost, QStringLiteral("127.0.0.1"));
    comm.put(kNetRemotePort, static_cast<int>(peer.port()));
    EXPECT_EQ(comm.get(kNetRemoteHost), QVariant(QStringLiteral("127.0.0.1")));
    comm.put(kCommSource, 1);
    comm.put(kCommOpen, true);
    ASSERT_EQ(comm.get(kCommOpen), QVariant(true));
    // A successful open raises a single state event, already logged when the put returns.
    EXPECT_EQ(events, (std::vector<std::pair<DISPID, QVariantList>>{{4, {true}}}));
    QTcpSocket* client = peer.waitForClient();
    ASSERT_NE(client, nullptr);
    client->write("A\r\nB\r\n");
    ASSERT_TRUE(test::waitUntil([&] { return events.size() >= 3; }));
    // Both frames arrive in one write of 6 bytes. The first event therefore counts 2 frames and 6
    // characters; once that frame is cleared, the second counts 1 and 3.
    EXPECT_EQ(events[1],
              (std::pair<DISPID, QVariantList>{1, {QStringLiteral("A\r\n"), 2, 6, true}}));
    EXPECT_EQ(events[2],
              (std::pair<DISPID, QVariantList>{1, {QStringLiteral("B\r\n"), 1, 3, true}}));
    // The peer does not answer, so after 100 ms the time-out event reports that same 100.
    comm.call(kOutputData, {QStringLiteral("S\r\n"), 100});
    EXPECT_EQ(peer.waitForBytes(client, 3), QByteArray("S\r\n"));
    ASSERT_TRUE(test::waitUntil([&] { return events.size() >= 4; }));
    EXPECT_EQ(events[3], (std::pair<DISPID, QVariantList>{3, {100, 1}}));
}

// Host and port are addressed by their numeric identifiers here. Nothing listens on the chosen
// port, so the connection is refused with 10061, reported after the closed state and with source 1
// for TCP.
TEST_F(CommProgIdTest, AFailedTcpOpenReportsClosedThenTheError) {
    comm.put(0x68030005, QStringLiteral("127.0.0.1"));
    comm.put(0x68030004, static_cast<int>(test::unusedLoopbackPort()));
    comm.put(kCommSource, 1);
    comm.put(kCommOpen, true);
    EXPECT_EQ(comm.get(kCommOpen), QVariant(false));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (std::pair<DISPID, QVariantList>{4, {false}}));
    EXPECT_EQ(events[1].first, 2);
    EXPECT_EQ(events[1].second.value(0), QVariant(10061));
    EXPECT_EQ(events[1].second.value(2), QVariant(1));
}

TEST(CommLibrary, RegistersBothControlsAndTheTypeLibrary) {
    ASSERT_TRUE(test::registerBuiltControls());
    namespace registry = automation::registry;
    // The registry holds absolute paths, so the built path is made absolute before comparing.
    const QString path = QFileInfo(test::builtControlsPath()).absoluteFilePath();
    EXPECT_EQ(registry::value(QStringLiteral("Classes\\Quorvel_2.Comm\\CLSID")),
              QStringLiteral("{24AED924-11A8-439D-8240-52A8B7C4384B}"));
    EXPECT_EQ(registry::value(QStringLiteral("Classes\\Quorvel_2.CommInfo\\CLSID")),
              QStringLiteral("{13ED54A2-EA35-4B72-ADBE-90FC9830216C}"));
    // Both controls must point to the same library file and type library. For the Control key its
    // presence is enough, as its value does not matter.
    for (const char* clsid :
         {"{24AED924-11A8-439D-8240-52A8B7C4384B}", "{13ED54A2-EA35-4B72-ADBE-90FC9830216C}"}) {
        const QString key = QStringLiteral("Classes\\CLSID\\") + QLatin1String(clsid);
        EXPECT_EQ(registry::value(key + QStringLiteral("\\InprocServer32")), path);
        EXPECT_EQ(registry::value(key + QStringLiteral("\\TypeLib")),
                  QStringLiteral("{E5BFBB10-16C2-4D6E-B91D-DBAD2190AD9A}"));
        EXPECT_TRUE(registry::value(key + QStringLiteral("\\Control")));
    }
    EXPECT_EQ(registry::value(
                  QStringLiteral("Classes\\TypeLib\\{E5BFBB10-16C2-4D6E-B91D-DBAD2190AD9A}\\1.0")),
              path);
}

// The argument 1 makes the call unregister. The ProgID must then be gone and creation must throw.
// Registering again is part of the check and also restores the entries that later tests rely on.
TEST(CommLibrary, UnregisteringRemovesTheEntriesAndRegisteringRestoresThem) {
    ASSERT_EQ(RegisterServerLibrary(test::builtControlsPath().toLocal8Bit().constData(), 1), S_OK);
    EXPECT_FALSE(automation::registry::value(QStringLiteral("Classes\\Quorvel_2.Comm\\CLSID")));
    EXPECT_THROW(DispatchObject::create(QStringLiteral("Quorvel_2.Comm")), rt::RuntimeError);
    ASSERT_TRUE(test::registerBuiltControls());
    EXPECT_NO_THROW(DispatchObject::create(QStringLiteral("Quorvel_2.Comm")));
}

// Compares the library's dynamic symbol table with an exact list, so an accidentally exported
// helper fails the test just as a missing entry point does.
TEST(CommLibrary, ExportsOnlyTheServerFunctionsAndThePublishedExtras) {
    QProcess nm;
    // Undefined symbols, meaning the imports, are left out, and each output line holds just a
    // name.
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                    QStringLiteral("--format=just-symbols"),
                                    test::builtControlsPath()});
    ASSERT_TRUE(nm.waitForFinished(30000));
    QStringList exported = QString::fromLatin1(nm.readAllStandardOutput())
                               .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Symbol versions of the linker's own, not functions.
    exported.removeIf([](const QString& name) { return name.startsWith(QLatin1String("VERS_")); });
    // Sorting makes the comparison independent of the order in which nm prints.
    exported.sort();
    EXPECT_EQ(exported, QStringList({"DllCanUnloadNow", "DllGetClassObject", "DllGetTypeLibrary",
                                     "DllRegisterServer", "DllUnregisterServer", "GetToolboxBitmap",
                                     "GetVersionValue", "SetMessageBoxHandler"}));
}

TEST(CommLibrary, CreationRefusesAServerPathThatIsNotAbsolute) {
    ASSERT_TRUE(test::registerBuiltControls());
    namespace registry = automation::registry;
    const QString key =
        QStringLiteral("Classes\\CLSID\\{24AED924-11A8-439D-8240-52A8B7C4384B}\\InprocServer32");
    // Kept to restore the entry at the end. Reading it without a check relies on the registration
    // just above.
    const QString registered = *registry::value(key);
    const QString folder = QDir::currentPath();
    // The current folder becomes the library's own, so the relative path would lead to a real
    // file. A refusal then comes from the form of the path, not from a file that cannot be found.
    ASSERT_TRUE(QDir::setCurrent(QFileInfo(registered).absolutePath()));
    // "@" names the key's default value, the one read when no value name is given.
    registry::setValue(key, QStringLiteral("@"), QStringLiteral("./Portlynx2.1.ocx"));
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(reinterpret_cast<const OLECHAR*>(u"Quorvel_2.Comm"), &clsid), S_OK);
    IDispatch* created = nullptr;
    const HRESULT hr = CoCreateInstance(&clsid, nullptr, CLSCTX_INPROC_SERVER, &IID_IDispatch,
                                        reinterpret_cast<void**>(&created));
    if (created != nullptr)
        created->Release();
    // Folder and registry entry are put back before the result is judged, so a failed expectation
    // does not affect the tests that follow.
    QDir::setCurrent(folder);
    registry::setValue(key, QStringLiteral("@"), registered);
    EXPECT_EQ(hr, CO_E_DLLNOTFOUND);
}

TEST(CommLibrary, RegistrationLoadsTheFileNamedNeverOneOfTheSameNameOnTheSearchPath) {
    // Two program folders with the same library; the search path leads to the other one.
    test::TempFolder named;
    test::TempFolder other;
    const QDir built = QFileInfo(test::builtControlsPath()).absoluteDir();
    // The shared objects beside the control are copied as well, so each folder holds the same set
    // of libraries.
    for (const QString& file : built.entryList({"*.ocx", "*.so"}, QDir::Files)) {
        ASSERT_TRUE(QFile::copy(built.filePath(file), named.filePath(file)));
        ASSERT_TRUE(QFile::copy(built.filePath(file), other.filePath(file)));
    }
    QProcess regsvr;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A bare file name given to the loader is looked up on this path, which would pick the copy in
    // the other folder. The working folder holds the copy that is meant.
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), other.path());
    regsvr.setProcessEnvironment(environment);
    regsvr.setWorkingDirectory(named.path());
    regsvr.start(QStringLiteral(REGSVR_PATH), {QStringLiteral("Portlynx2.1.ocx")});
    ASSERT_TRUE(regsvr.waitForFinished(30000));
    EXPECT_EQ(regsvr.exitCode(), 0) << regsvr.readAllStandardError().toStdString();
    // The registered type library path tells which copy was loaded. It must be read before the
    // next registration overwrites it, and that registration is needed because the temporary
    // folders go away.
    const auto path = automation::registry::value(
        QStringLiteral("Classes\\TypeLib\\{E5BFBB10-16C2-4D6E-B91D-DBAD2190AD9A}\\1.0"));
    ASSERT_TRUE(test::registerBuiltControls());
    // The canonical form resolves symbolic links, which a temporary folder's path may contain.
    EXPECT_EQ(path, QFileInfo(named.filePath(QStringLiteral("Portlynx2.1.ocx"))).canonicalFilePath());
}

TEST(CommLibrary, BothControlsAreCreatableByProgIdWithTheirInterfaces) {
    ASSERT_TRUE(test::registerBuiltControls());
    const struct {
        const char* progId;
        IID interfaceId;
    } cases[] = {
        {"Quorvel_2.Comm",
         {0xC511F41F, 0x11BD, 0x4B06, {0x8B, 0xE3, 0xFF, 0x88, 0x21, 0x38, 0xF4, 0x92}}},
        {"Quorvel_2.CommInfo",
         {0x8E52CE4B, 0x1D08, 0x496E, {0xBF, 0xD3, 0xC6, 0x20, 0xF5, 0x09, 0xD0, 0x64}}},
    };
    for (const auto& c : cases) {
        const DispatchObject control = DispatchObject::create(QLatin1String(c.progId));
        void* found = nullptr;
        ASSERT_EQ(control.dispatch()->QueryInterface(&c.interfaceId, &found), S_OK) << c.progId;
        // The control's own interface and its IDispatch are the same pointer, so a caller may use
        // either for dispatch calls.
        EXPECT_EQ(found, control.dispatch());
        // QueryInterface added a reference, which is given back here; the wrapper holds its own.
        static_cast<IUnknown*>(found)->Release();
    }
}

TEST(CommLibrary, TheCreatableClassesThatAreNoControlsAreCreatableByProgIdWithTheirInterfaces) {
    ASSERT_TRUE(test::registerBuiltControls());
    const struct {
        const char* progId;
        const char* clsid;
        IID interfaceId;
    } cases[] = {
        {"Quorvel_2.ILinkora", "{701D34BE-E201-42AC-B878-38C34BAFC6FD}",
         {0x21FB8B99, 0xAA0C, 0x4DB6, {0xA2, 0xD7, 0xC2, 0x21, 0xEA, 0x33, 0x54, 0x9F}}},
        {"Quorvel_2.cCommApi", "{425D27F4-C497-4BBE-8DF7-DEDED5B64C83}",
         {0xCFED4B70, 0x7F6D, 0x4F2A, {0x88, 0xE6, 0xB6, 0x19, 0xA8, 0x12, 0xCA, 0x1D}}},
        {"Quorvel_2.cCommSupport", "{B1591741-E368-49BE-8218-E85D31250020}",
         {0xC5ECFE95, 0x2D82, 0x4710, {0xB7, 0xE9, 0x17, 0x6D, 0xE1, 0x47, 0xA5, 0xD7}}},
    };
    for (const auto& c : cases) {
        const QString key = QStringLiteral("Classes\\CLSID\\") + QLatin1String(c.clsid);
        EXPECT_EQ(automation::registry::value(QStringLiteral("Classes\\%1\\CLSID")
                                                  .arg(QLatin1String(c.progId))),
                  QLatin1String(c.clsid));
        // These classes can be created like the controls but must not carry the Control key, which
        // marks a class as insertable into a form.
        EXPECT_FALSE(automation::registry::value(key + QStringLiteral("\\Control"))) << c.progId;
        const DispatchObject object = DispatchObject::create(QLatin1String(c.progId));
        void* found = nullptr;
        ASSERT_EQ(object.dispatch()->QueryInterface(&c.interfaceId, &found), S_OK) << c.progId;
        static_cast<IUnknown*>(found)->Release();
    }
    // The transport interface's own class carries no behaviour.
    DispatchObject linkora = DispatchObject::create(QStringLiteral("Quorvel_2.ILinkora"));
    // Both puts are accepted and have no effect: the value set to true reads back as false, and
    // the other reads give empty text and 0.
    linkora.put(0x68030003, true);
    linkora.put(0x68030000, QStringLiteral("S\r\n"));
    EXPECT_EQ(linkora.get(0x68030003), QVariant(false));
    EXPECT_EQ(linkora.get(0x68030002), QVariant(QString()));
    EXPECT_EQ(linkora.get(0x68030001), QVariant(0));
    EXPECT_THROW(DispatchObject::create(QStringLiteral("Quorvel_2.cCommApi")).get(0x68030000),
                 rt::RuntimeError);
}

TEST(CommLibrary, CarriesItsVersionInformationAndToolboxImages) {
    ASSERT_TRUE(test::registerBuiltControls());
    // This instance stays alive to the end of the test. It keeps the library loaded for the
    // function lookups and is the reason DllCanUnloadNow answers S_FALSE below.
    auto keep = DispatchObject::create(QStringLiteral("Quorvel_2.Comm"));
    auto version = test::controlsFunction<const char* (*)(const char*)>("GetVersionValue");
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(version("FileVersion"), "2.01.0005");
    EXPECT_STREQ(version("ProductVersion"), "2.01.0005");
    EXPECT_STREQ(version("ProductName"), "Linkora");
    EXPECT_STREQ(version("InternalName"), "Portlynx2.1");
    EXPECT_STREQ(version("CompanyName"), "Kolvaro");
    EXPECT_NE(version("OLESelfRegister"), nullptr);
    // A name without an entry yields null rather than an empty string, so callers have to check
    // before using the text.
    EXPECT_EQ(version("Comments"), nullptr);
    auto bitmap =
        test::controlsFunction<HRESULT (*)(int, const unsigned char**, UINT*)>("GetToolboxBitmap");
    ASSERT_NE(bitmap, nullptr);
    for (const int id : {30000, 30001}) {
        const unsigned char* data = nullptr;
        UINT size = 0;
        ASSERT_EQ(bitmap(id, &data, &size), S_OK);
        // 54 bytes are the 14-byte bitmap file header plus the 40-byte information header.
        // Checking this first keeps the reads at offsets 18, 22 and 28 inside the data.
        ASSERT_GE(size, 54u);
        int32_t width = 0, height = 0;
        uint16_t bits = 0;
        // Offset 18 is not a multiple of 4, so the fields are copied out instead of being read
        // through a cast pointer. The copies match on a little-endian machine, the byte order of
        // the format.
        std::memcpy(&width, data + 18, 4);
        std::memcpy(&height, data + 22, 4);
        std::memcpy(&bits, data + 28, 2);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(data), 2), QByteArray("BM"));
        EXPECT_EQ(width, 16);
        EXPECT_EQ(height, 15);
        EXPECT_EQ(bits, 24);
    }
    auto canUnload = test::controlsFunction<HRESULT (*)()>("DllCanUnloadNow");
    ASSERT_NE(canUnload, nullptr);
    EXPECT_EQ(canUnload(), S_FALSE);
}

} // namespace
