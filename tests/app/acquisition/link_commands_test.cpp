/*
 * Runs the link commands against a real communication control that talks to a loopback TCP peer or
 * a scripted serial port, and checks the bytes sent, the menu and toolbar state, the reconnect
 * timer and the error boxes. The fixture routes the control's open and error signals into the
 * handlers, so opening or losing a link updates the form by itself; some tests call a handler
 * directly to isolate it. Replies to error boxes must be queued before the failure that shows
 * them. A derived fixture adds the frame processor and a simulated balance, and compares the
 * complete log of a link's life, line by line.
 */
#include "app/acquisition/link_commands.h"

#include "app/acquisition/frame_processor.h"
#include "app/core/comm_control.h"
#include "app/core/ini_file.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/app/acquisition/acquisition_fixture.h"
#include "tests/support/controls_registration.h"
#include "tests/support/log_capture.h"
#include "tests/support/loopback_peer.h"
#include "tests/support/serial_ports.h"
#include "tests/support/simulated_balance.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

namespace {

constexpr int kDisconnectedImage = 24;
constexpr int kConnectedImage = 25;

// Members are built in declaration order, so the form, the control and the pointer to it exist
// before the commands that use them. The commands get the pointer through the MSComm1 member
// rather than as &comm, because one test sets that member to null later and expects the handlers
// to notice.
class LinkCommandsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(test::registerBuiltControls()); }

    LinkCommandsTest() {
        // The two commands differ, so the bytes that arrive at the peer show which one was chosen.
        // Neither holds a line end; the sender appends CR LF.
        f.state.CmdSendStable = "S";
        f.state.CmdSendUnstable = "SI";
        QObject::connect(&comm, &CommControl::CommIsOpen,
                         [this](bool state) { links.MSComm1_CommIsOpen(state); });
        QObject::connect(&comm, &CommControl::ErrorComm,
                         [this](int number, const QString& description, int source) {
                             links.MSComm1_ErrorComm(number, description, source);
                         });
    }

    // Opens the link to the loopback peer and takes the connection it accepted.
    QTcpSocket* openTcp() {
        // Source 1 selects TCP. The source, host and port have to be in place before setCommOpen,
        // which starts connecting with them. Callers assert that the returned socket is not null
        // before using it.
        comm.setCommSource(1);
        comm.setNetRemoteHost("127.0.0.1");
        comm.setNetRemotePort(peer.port());
        comm.setCommOpen(true);
        return peer.waitForClient();
    }
    // The commands that need an open link, in the menu and on the toolbar.
    std::vector<bool> commandsEnabled() const {
        // Four menu items come first, then four toolbar buttons, giving eight flags in a fixed
        // order. A command that is switched in the menu but not on the toolbar therefore shows up
        // as a mismatch.
        std::vector<bool> enabled;
        for (ui::MenuItem* item :
             {f.form.mnustart, f.form.mnuCiagla, f.form.mnuodczyt, f.form.mnutara})
            enabled.push_back(item->Enabled());
        for (const char* key : {"start", "rozpocznij", "odczyt", "tara"})
            enabled.push_back(f.form.Toolbar1->Buttons(key)->Enabled());
        return enabled;
    }
    int connectionImage() const { return f.form.Toolbar1->Buttons("connection")->Image(); }

    test::AcquisitionFixture f;
    ui::ScopedScriptedDialogs dialogs;
    test::LoopbackPeer peer;
    CommControl comm;
    CommControl* MSComm1 = &comm;
    LinkCommands links{f.state, MSComm1, f.form.linkControls(), f.window};
};

// The length 8 has to match the number of flags commandsEnabled collects. Vectors of different
// length compare unequal, so adding a command there means changing both constants.
const std::vector<bool> kAllEnabled(8, true);
const std::vector<bool> kAllDisabled(8, false);

TEST_F(LinkCommandsTest, ReadAsksForAStableReadingUntilTheOptionIsMarked) {
    QTcpSocket* balance = openTcp();
    ASSERT_NE(balance, nullptr);
    ui::ToolbarButton* stabilny = f.form.Toolbar1->Buttons("stabilny");

    links.mnuodczyt_Click();
    // The count is the command plus CR LF: 1 + 2 for S here, and 2 + 2 for SI further down.
    EXPECT_EQ(peer.waitForBytes(balance, 3), "S\r\n");

    // Each click flips the option, and the menu check, the button value and the button image must
    // change together: 1 and image 20 when marked, 0 and image 22 when cleared.
    links.mnuStabilne_Click();
    EXPECT_TRUE(f.form.mnuStabilne->Checked());
    EXPECT_EQ(stabilny->Value(), 1);
    EXPECT_EQ(stabilny->Image(), 20);
    links.mnuodczyt_Click();
    EXPECT_EQ(peer.waitForBytes(balance, 4), "SI\r\n");

    links.mnuStabilne_Click();
    EXPECT_FALSE(f.form.mnuStabilne->Checked());
    EXPECT_EQ(stabilny->Value(), 0);
    EXPECT_EQ(stabilny->Image(), 22);
}

TEST_F(LinkCommandsTest, TheOptionsToolTipComesFromTheLanguageFileWhichLearnsMissingKeys) {
    const QString languageFile = f.folder.filePath("Language/Test.lag");
    // Only TB_23 is stored beforehand. TB_23x is left out so that the first click has to fall back
    // on the built-in Polish text, while the second click finds its text in the file.
    INI::WriteINI(languageFile, "D4", "TB_23", "Click for unstable readings.");
    ui::ToolbarButton* stabilny = f.form.Toolbar1->Buttons("stabilny");

    links.mnuStabilne_Click();
    EXPECT_EQ(stabilny->ToolTipText(), "Kliknij, aby pobrac dane niestabilne.");
    // Reading the key back shows that the fallback text was also written to the language file,
    // where it can then be translated.
    EXPECT_EQ(INI::GetINI(languageFile, "D4", "TB_23x", ""),
              "Kliknij, aby pobrac dane niestabilne.");
    links.mnuStabilne_Click();
    EXPECT_EQ(stabilny->ToolTipText(), "Click for unstable readings.");
}

TEST_F(LinkCommandsTest, ConfiguredReadingCommandsGoOutAsTheyStand) {
    f.state.CmdSendStable = "";
    QTcpSocket* balance = openTcp();
    ASSERT_NE(balance, nullptr);
    links.OdpytajWage();
    // The line end goes out even with no command text in front of it, so the wait is for two
    // bytes.
    EXPECT_EQ(peer.waitForBytes(balance, 2), "\r\n");
}

TEST_F(LinkCommandsTest, TareIsSentAndEchoedToTheOpenTrafficLog) {
    QTcpSocket* balance = openTcp();
    ASSERT_NE(balance, nullptr);
    f.window.logOpen = true;
    links.mnutara_Click();
    EXPECT_EQ(peer.waitForBytes(balance, 3), "T\r\n");
    // The echo is the prefix OUT joined directly to the data, so T becomes OUTT. Comparing the
    // whole list also rules out any other recorded window call.
    EXPECT_EQ(f.window.calls, QStringList{"DebugText OUTT\r\n"});
}

// The link is never opened here. The echo depends on the traffic log being open and not on the
// link, so the read is recorded although nothing could be sent, and no box appears.
TEST_F(LinkCommandsTest, ACommandOnAClosedLinkIsLostSilentlyButStillLogged) {
    f.window.logOpen = true;
    links.mnuodczyt_Click();
    EXPECT_EQ(f.window.calls, QStringList{"DebugText OUTS\r\n"});
    EXPECT_TRUE(dialogs->shown().empty());
    f.window.logOpen = false;
    links.mnutara_Click();
    // The size stays at 1 because the tare came after the log was closed and added no entry.
    EXPECT_EQ(f.window.calls.size(), 1);
}

TEST_F(LinkCommandsTest, TheFourCommandsFollowTheLinkStateAndTcpArmsTheReconnectTimer) {
    ASSERT_NE(openTcp(), nullptr);
    EXPECT_EQ(connectionImage(), kConnectedImage);
    EXPECT_EQ(commandsEnabled(), kAllEnabled);
    EXPECT_TRUE(f.form.tmrEthernet->Enabled());

    // The handler is called directly while the control itself is still connected, which shows that
    // the form follows the argument and not the control's own state.
    links.MSComm1_CommIsOpen(false);
    EXPECT_EQ(connectionImage(), kDisconnectedImage);
    EXPECT_EQ(commandsEnabled(), kAllDisabled);
    // Closing must leave the timer running, since its tick is what reopens a dropped TCP link.
    EXPECT_TRUE(f.form.tmrEthernet->Enabled());
}

TEST_F(LinkCommandsTest, AnOpenSerialLinkLeavesTheReconnectTimerAlone) {
    // Source 2 is serial. Calling the handler directly avoids needing a device, and only the
    // source decides that the timer stays off.
    comm.setCommSource(2);
    links.MSComm1_CommIsOpen(true);
    EXPECT_EQ(commandsEnabled(), kAllEnabled);
    EXPECT_FALSE(f.form.tmrEthernet->Enabled());
}

TEST_F(LinkCommandsTest, LinkErrorsNameTheLinkBySourceInACriticalBox) {
    struct Case {
        int source;
        QString text;
    };
    // Host and serial port are both set for all three cases, so the name in the box can only be
    // picked by the source. With source 0 the name stays blank.
    comm.setNetRemoteHost("127.0.0.1");
    comm.setSerialPort(3);
    const std::vector<Case> cases = {{0, "Source: \r\nbroken"},
                                     {1, "Source: TCP-127.0.0.1\r\nbroken"},
                                     {2, "Source: Serial-3\r\nbroken"}};
    for (const Case& c : cases) {
        comm.setCommSource(c.source);
        dialogs->answerMessageBox(ui::vbOK);
        // The last argument is 1 in every case while the expected name changes, so the name comes
        // from the control's current source and not from this argument.
        links.MSComm1_ErrorComm(10061, "broken", 1);
        const auto& box = dialogs->shown().back();
        EXPECT_EQ(box.text, c.text);
        // 16 is the critical message box style, vbCritical.
        EXPECT_EQ(box.style, 16);
        EXPECT_EQ(box.title, "Communication Error");
    }
}

TEST_F(LinkCommandsTest, AFailedOpenDisablesTheCommandsBeforeItsErrorBoxShows) {
    comm.setCommSource(1);
    comm.setNetRemoteHost("127.0.0.1");
    comm.setNetRemotePort(test::unusedLoopbackPort());
    // The reply has to be queued first, because the box is shown and answered inside setCommOpen.
    // That is also why the checks below need no wait.
    dialogs->answerMessageBox(ui::vbOK);
    comm.setCommOpen(true);
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_TRUE(dialogs->shown()[0].text.startsWith("Source: TCP-127.0.0.1\r\n"));
    EXPECT_EQ(commandsEnabled(), kAllDisabled);
    EXPECT_EQ(connectionImage(), kDisconnectedImage);
}

TEST_F(LinkCommandsTest, ADroppedTcpLinkIsReopenedByTheReconnectTimer) {
    QTcpSocket* balance = openTcp();
    ASSERT_NE(balance, nullptr);
    balance->close();
    // The peer's close reaches the control through the event loop, so the test has to wait for it
    // instead of checking at once.
    ASSERT_TRUE(test::waitUntil([&] { return !comm.CommOpen(); }));
    EXPECT_EQ(commandsEnabled(), kAllDisabled);

    links.tmrEthernet_Timer();
    ASSERT_NE(peer.waitForClient(), nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return comm.CommOpen(); }));
    EXPECT_EQ(commandsEnabled(), kAllEnabled);
    EXPECT_EQ(connectionImage(), kConnectedImage);
    // A tick on a link that is already open must leave it open, as the timer keeps running after a
    // successful reconnect.
    links.tmrEthernet_Timer();
    EXPECT_TRUE(comm.CommOpen());
}

TEST_F(LinkCommandsTest, WithoutTheLinkControlTheHandlersEndSilently) {
    // The commands see this change because they refer to the fixture's pointer. Each handler below
    // has to cope with null on its own.
    MSComm1 = nullptr;
    links.mnuodczyt_Click();
    links.tmrEthernet_Timer();
    links.MSComm1_ErrorComm(5, "x", 0);
    links.MSComm1_CommIsOpen(true);
    EXPECT_TRUE(dialogs->shown().empty());
    // The connection image is still updated, as it does not need the control; the timer, which is
    // armed for a TCP link, stays off.
    EXPECT_EQ(connectionImage(), kConnectedImage);
    EXPECT_FALSE(f.form.tmrEthernet->Enabled());
}

TEST_F(LinkCommandsTest, AVanishedSerialAdapterShowsOneBoxClosesTheLinkAndReopensWhenBack) {
    test::SerialPorts ports;
    test::PtyPort& adapter = ports.add(3);
    comm.setCommSource(2);
    comm.setSerialPort(3);
    comm.setCommOpen(true);
    ASSERT_TRUE(comm.CommOpen());
    // The person reads the box for a while; the port keeps being polled meanwhile.
    dialogs->whileOpen([] { test::pumpFor(300); });
    // Far more replies than the single expected box needs, so a repeated box would be answered and
    // counted below.
    for (int i = 0; i < 20; ++i)
        dialogs->answerMessageBox(ui::vbOK);

    adapter.unplug();
    ASSERT_TRUE(test::waitUntil([&] { return !dialogs->shown().empty(); }));
    // Keeps the event loop running after the first box, giving further polls of the missing port
    // time to raise a second one.
    test::pumpFor(300);
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_TRUE(dialogs->shown()[0].text.startsWith("Source: Serial-3\r\n"));
    EXPECT_FALSE(comm.CommOpen());
    EXPECT_EQ(commandsEnabled(), kAllDisabled);
    EXPECT_EQ(connectionImage(), kDisconnectedImage);

    // The adapter is plugged in again and the connection button opens the link.
    test::PtyPort& back = ports.add(3);
    QStringList frames;
    QObject::connect(&comm, &CommControl::OnComm,
                     [&](const QString& frame, int, int, bool&) { frames << frame; });
    // The new state is the opposite of the current one, so this opens the link only because the
    // unplugging really closed it.
    comm.setCommOpen(!comm.CommOpen());
    ASSERT_TRUE(comm.CommOpen());
    EXPECT_EQ(commandsEnabled(), kAllEnabled);
    back.send("+1.00 g\r\n");
    ASSERT_TRUE(test::waitUntil([&] { return !frames.isEmpty(); }));
    EXPECT_EQ(frames, QStringList{"+1.00 g\r\n"});
    // The count is still 1, so reopening and receiving raised no further box.
    EXPECT_EQ(dialogs->shown().size(), 1u);
}

TEST_F(LinkCommandsTest, ATcpLinkThatStaysDownKeepsReconnectingButStacksNoSecondBox) {
    comm.setCommSource(1);
    comm.setNetRemoteHost("127.0.0.1");
    comm.setNetRemotePort(test::unusedLoopbackPort());
    int errors = 0;
    // Slots run in connection order, so this counter runs after the fixture's handler, once the
    // box of that error has closed. The totals are therefore read only after the outer tick has
    // returned.
    QObject::connect(&comm, &CommControl::ErrorComm, [&] { ++errors; });
    int reconnects = 0;
    // The reconnect timer ticks while the first box is still open.
    dialogs->whileOpen([&] {
        // Only the first box triggers a nested tick; without the counter the second box would
        // start another one.
        if (reconnects++ == 0)
            links.tmrEthernet_Timer();
    });
    for (int i = 0; i < 5; ++i)
        dialogs->answerMessageBox(ui::vbOK);
    links.tmrEthernet_Timer();
    // The outer tick fails and opens box 1. The nested tick fails while that box is open, which
    // counts as an error but shows nothing: 2 errors, 1 box. With the box closed, the next tick
    // fails and may show its own: 3 errors, 2 boxes.
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(dialogs->shown().size(), 1u);
    links.tmrEthernet_Timer();
    EXPECT_EQ(errors, 3);
    EXPECT_EQ(dialogs->shown().size(), 2u);
}

// The link's events over the simulated balance, with the received frames going through the
// frame processor as in the main window.
class LinkLogTest : public LinkCommandsTest {
protected:
    // The serial balance's port lives in the test's own device folder.
    static void SetUpTestSuite() { ASSERT_TRUE(test::prepareProgramProcess()); }

    // The base constructor has already connected the open and error signals; this adds the frames.
    // The clear flag is passed on by reference, so what the processor sets reaches the control.
    LinkLogTest() {
        QObject::connect(&comm, &CommControl::OnComm,
                         [this](const QString& frame, int count, int length, bool& clear) {
                             ++framesReceived;
                             processor.MSComm1_OnComm(frame, count, length, clear);
                         });
        // The link error boxes of the opens that fail.
        for (int i = 0; i < 5; ++i)
            dialogs->answerMessageBox(ui::vbOK);
    }

    // Opens the link, has the balance answer a command it does not know with its error reply,
    // which the frame processor drops, and closes the link.
    void openDropAndClose() {
        comm.setCommOpen(true);
        ASSERT_TRUE(comm.CommOpen());
        const int before = framesReceived;
        links.OutputDataAndDebug("X\r\n");
        // The link may be closed only after the reply has been handled, or the dropped-frame line
        // would not stand between the open and close lines in the log. Counting from the earlier
        // value keeps this independent of previous frames.
        ASSERT_TRUE(test::waitUntil([&] { return framesReceived == before + 1; }));
        comm.setCommOpen(false);
    }

    // A TCP link: opened, a frame dropped, closed by the host, reopened by the reconnect timer,
    // closed by the balance going away, and the timer's next attempt refused.
    void runTcpLink() {
        // Held by pointer so that the balance can be destroyed in the middle of the run, which
        // drops the connection from the far side and frees the port for the refused attempt.
        auto balance = std::make_unique<test::SimulatedBalance>();
        ASSERT_NE(balance->port(), 0);
        balancePort = balance->port();
        comm.setNetRemoteHost("127.0.0.1");
        comm.setNetRemotePort(balancePort);
        comm.setCommSource(1);
        openDropAndClose();
        links.tmrEthernet_Timer();
        ASSERT_TRUE(comm.CommOpen());
        balance.reset();
        ASSERT_TRUE(test::waitUntil([&] { return !comm.CommOpen(); }));
        links.tmrEthernet_Timer();
        EXPECT_FALSE(comm.CommOpen());
    }

    // A serial link: opened, a frame dropped, closed, and an open of a port without a device.
    void runSerialLink() {
        // The file name com7 pairs with serial port 7 set below. Nothing creates a com8, so
        // opening port 8 must fail.
        test::SimulatedBalance balance(test::ownDeviceFolder().filePath("com7"));
        ASSERT_TRUE(balance.ready());
        comm.setSerialPort(7);
        comm.setCommSource(2);
        openDropAndClose();
        comm.setSerialPort(8);
        comm.setCommOpen(true);
        EXPECT_FALSE(comm.CommOpen());
    }

    // The line with the balance's port in place of P.
    QString atBalance(QString line) const {
        // The port is known only once runTcpLink has started the balance, so expected lines have
        // to be built after that call.
        return line.replace("127.0.0.1:P", "127.0.0.1:" + QString::number(balancePort));
    }

    FrameProcessor processor{f.state, f.data, f.statistics, f.labels, f.form.frameControls(),
                             f.window};
    int framesReceived = 0;
    quint16 balancePort = 0;
};

// One rule per line in Qt's logging filter syntax, switching on the categories of both layers.
const QString kLinkRules = "portlynx.*=true\npomiar.*=true";
// A raw string, because the log shows the frame's CR and LF as visible escapes and not as control
// characters.
const QString kDroppedErrorReply =
    R"(pomiar.frames: dropped a frame (empty or the balance's error reply): "ES\r\n")";

TEST_F(LinkLogTest, TcpLinkEventsAreLoggedByLayerWhenTheirCategoriesAreSwitchedOn) {
    test::LogCapture log(kLinkRules);
    runTcpLink();
    // The socket layer logs its own short text, while the two layers above report this one for the
    // same error 10061.
    const QString refused =
        "No connection could be made because the target machine actively refused it.";
    const QStringList open = {
        atBalance("portlynx.tcp: connecting to 127.0.0.1:P"),
        atBalance("portlynx.tcp: connected to 127.0.0.1:P"),
        "portlynx.comm: link open (source 1)",
        "pomiar.link: link open: TCP-127.0.0.1",
    };
    const QStringList closed = {
        "portlynx.comm: link closed (source 1)",
        "pomiar.link: link closed: TCP-127.0.0.1",
    };
    const QString reopening = "pomiar.link: reopening the link: TCP-127.0.0.1";
    QStringList expected = open;
    // The open and closed blocks each occur twice. What differs is the line before them: the
    // reopening line appears only for a timer tick, and the TCP line tells a close by this side
    // from one by the balance.
    expected << kDroppedErrorReply
             << atBalance("portlynx.tcp: closed the connection to 127.0.0.1:P") << closed
             << reopening << open << atBalance("portlynx.tcp: 127.0.0.1:P closed the connection")
             << closed << reopening << atBalance("portlynx.tcp: connecting to 127.0.0.1:P")
             << atBalance("portlynx.tcp: socket error 10061 on 127.0.0.1:P: Connection refused.")
             << "portlynx.comm: error 10061 from source 1: " + refused
             << "pomiar.link: link error 10061 from source 1: " + refused;
    EXPECT_EQ(test::joined(log.lines()), test::joined(expected));
}

TEST_F(LinkLogTest, SerialLinkEventsAreLoggedByLayerWhenTheirCategoriesAreSwitchedOn) {
    test::LogCapture log(kLinkRules);
    runSerialLink();
    const QString absent = "The system cannot find the file specified.";
    // Port 8 produces error lines only: a failed open reports neither an open nor a closed link.
    EXPECT_EQ(test::joined(log.lines()), test::joined({
                                             R"(portlynx.serial: \\.\COM7 open at 9600 bit/s)",
                                             "portlynx.comm: link open (source 2)",
                                             "pomiar.link: link open: Serial-7",
                                             kDroppedErrorReply,
                                             R"(portlynx.serial: \\.\COM7 closed)",
                                             "portlynx.comm: link closed (source 2)",
                                             "pomiar.link: link closed: Serial-7",
                                             R"(portlynx.serial: \\.\COM8 failed to open: error 2)",
                                             "portlynx.comm: error 2 from source 2: " + absent,
                                             "pomiar.link: link error 2 from source 2: " + absent,
                                         }));
}

TEST_F(LinkLogTest, WithoutARuleTheLinkLogsNothing) {
    test::LogCapture log;
    // Both runs share one control and the five queued replies; each run ends in one failed open,
    // so two are used.
    runTcpLink();
    runSerialLink();
    EXPECT_EQ(test::joined(log.lines()), "");
}

} // namespace
