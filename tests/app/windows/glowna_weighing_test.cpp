// Weighings through the whole main window: its link to the simulated balance, Read and Tare,
// the traffic log, and a dropped link that the reconnect timer opens again.
#include "app/core/comm_control.h"
#include "app/windows/program.h"
#include "app/windows/startup.h"
#include "platform/core/runtime_error.h"
#include "platform/db/recordset.h"
#include "platform/ui/check_box.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/label.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/text_area.h"
#include "platform/ui/timer.h"
#include "platform/ui/toolbar.h"
#include "tests/app/windows/running_program.h"
#include "tests/support/wait.h"

#include <QDate>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using test::SimulatedBalance;

// Runs the whole program against a simulated balance that really answers over TCP or a
// pseudo-terminal, so the tests wait for rows to appear and don't count on a command having
// finished when its click returns.
class GlownaWeighingTest : public test::RunningProgramTest {
protected:
    // Returns eight flags: the four menu items, then the four toolbar buttons. The tests compare
    // them with vectors of eight equal values, so a command added to either list must also change
    // those sizes.
    static std::vector<bool> commandsEnabled(const Glowna& glowna) {
        std::vector<bool> enabled;
        for (ui::MenuItem* item :
             {glowna.mnustart, glowna.mnuCiagla, glowna.mnuodczyt, glowna.mnutara})
            enabled.push_back(item->Enabled());
        for (const char* key : {"start", "rozpocznij", "odczyt", "tara"})
            enabled.push_back(glowna.Toolbar1->Buttons(key)->Enabled());
        return enabled;
    }
};

// Follows a weighing from the Read command to the database file, then checks that the statistics
// and the described row agree with it.
TEST_F(GlownaWeighingTest, ReadStoresOneRowWithItsTenFieldsAndStatisticsFollow) {
    SimulatedBalance balance;
    ASSERT_NE(balance.port(), 0);
    Glowna& glowna = startOnTcp(balance.port());
    ASSERT_TRUE(glowna.MSComm1->CommOpen());

    glowna.mnuodczyt_Click();
    ASSERT_TRUE(waitForRows(1));

    // A recordset of the test's own, opened on dane.mdb itself, so the field checks see what
    // reached the file and not the rows held by the window's grid.
    db::Recordset stored;
    stored.Open(QStringLiteral("pomiary"),
                QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                    folder.filePath(QStringLiteral("dane.mdb")) +
                    QStringLiteral(";Persist Security Info=False"));
    ASSERT_EQ(stored.RecordCount(), 1);
    EXPECT_EQ(stored.Fields("Lp").toInt(), 1);
    EXPECT_EQ(stored.Fields("data").toDateTime().date(), QDate::currentDate());
    // The stored time may differ from the present by up to a minute, in either direction, so a
    // slow run still passes.
    EXPECT_LE(qAbs(stored.Fields("Godzina").toDateTime().secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_EQ(stored.Fields("Timer").toInt(), 0);
    // Any reading from 99 to 101 passes.
    EXPECT_NEAR(stored.Fields("Masa").toDouble(), 100.0, 1.0);
    EXPECT_EQ(stored.Fields("Jm").toString(), "g");
    EXPECT_EQ(stored.Fields("LpTekst").toString(), "1");
    EXPECT_EQ(stored.Fields("Nr_wagi").toString(), "1");
    EXPECT_TRUE(stored.Fields("status").isNull());
    EXPECT_EQ(stored.Fields("Opis").toString(), " ");

    glowna.mnuodczyt_Click();
    ASSERT_TRUE(waitForRows(2));
    EXPECT_EQ(glowna.lblLiczba->Caption(), "2");
    EXPECT_FALSE(glowna.lblSrednia->Caption().isEmpty());
    // The vector counts from one, so after two weighings its upper bound equals the number of
    // values.
    EXPECT_EQ(program.state.Wartosci.UBound(), 2);

    // A double-click describes the row the user picked in the grid.
    glowna.DataGrid1->setRow(0);
    // The answer is queued before the double-click, because the input box opens and is answered
    // while the signal is being emitted.
    dialogs->answerInputBox(QStringLiteral("probka A"));
    emit glowna.DataGrid1->DblClick();
    // This recordset was opened before the description was typed and has to read the table again.
    // It then stands on the first row, which is grid row 0, and MoveNext reaches the second row,
    // whose description must still be a single space.
    stored.Requery();
    EXPECT_EQ(stored.Fields("Opis").toString(), "probka A");
    stored.MoveNext();
    EXPECT_EQ(stored.Fields("Opis").toString(), " ");
}

TEST_F(GlownaWeighingTest, TheTrafficLogOpenedWithF8ShowsBothDirections) {
    SimulatedBalance balance;
    ASSERT_NE(balance.port(), 0);
    Glowna& glowna = startOnTcp(balance.port());
    QTest::keyClick(&glowna, Qt::Key_F8);
    ASSERT_TRUE(glowna.debugShow);
    DebugForm* log = program.debugForm.ifLoaded();
    ASSERT_NE(log, nullptr);

    // Tare goes out before Read, so once the row of the Read is stored both commands have been
    // sent and the reply has come in. The log can then be checked without a further wait.
    glowna.mnutara_Click();
    glowna.mnuodczyt_Click();
    ASSERT_TRUE(waitForRows(1));
    const QString text = log->Text1->Text();
    EXPECT_TRUE(text.contains("(OUT): T[CRLF]")) << text.toStdString();
    EXPECT_TRUE(text.contains("(OUT): S[CRLF]")) << text.toStdString();
    // The dot does not match a line break, so the incoming mark, the unit g and the visible [CRLF]
    // tag must all stand on one line of the log.
    EXPECT_TRUE(QRegularExpression(R"(\(IN \): .*g\[CRLF\])").match(text).hasMatch())
        << text.toStdString();

    // Unloading the log window must also clear the main window's flag, which F8 had set.
    ASSERT_TRUE(program.debugForm.unload());
    EXPECT_FALSE(glowna.debugShow);
}

TEST_F(GlownaWeighingTest, ADroppedLinkDisablesTheCommandsUntilTheReconnectTimerOpensIt) {
    // Held by pointer so that the balance can be destroyed and built again in the middle of the
    // test. The port is kept because the settings of the running program go on naming it.
    auto balance = std::make_unique<SimulatedBalance>();
    const quint16 port = balance->port();
    ASSERT_NE(port, 0);
    Glowna& glowna = startOnTcp(port);
    ASSERT_TRUE(glowna.MSComm1->CommOpen());
    EXPECT_TRUE(glowna.tmrEthernet->Enabled());
    const std::vector<bool> allEnabled(8, true);
    EXPECT_EQ(commandsEnabled(glowna), allEnabled);

    // Whatever the link reports while it is down is answered.
    for (int i = 0; i < 10; ++i)
        dialogs->answerMessageBox(ui::vbOK);
    balance.reset();
    // The program learns of the drop from its own event handling, so the test waits for the closed
    // state before it looks at the commands.
    ASSERT_TRUE(test::waitUntil([&] { return !glowna.MSComm1->CommOpen(); }, 10000));
    EXPECT_EQ(commandsEnabled(glowna), std::vector<bool>(8, false));

    balance = std::make_unique<SimulatedBalance>(port);
    ASSERT_EQ(balance->port(), port);
    // Nothing in the test asks for a connection here. With the balance back on the old port, the
    // link can only open through the program's own retry, which gets up to 15 seconds.
    ASSERT_TRUE(test::waitUntil([&] { return glowna.MSComm1->CommOpen(); }, 15000));
    EXPECT_EQ(commandsEnabled(glowna), allEnabled);
    glowna.mnuodczyt_Click();
    EXPECT_TRUE(waitForRows(1));
}

TEST_F(GlownaWeighingTest, ReadAndTareOverAPseudoTerminalSerialPort) {
    // The device name com7 goes with Comm=7 in the settings below, as com8 does with Comm=8 in the
    // next test.
    SimulatedBalance balance(test::ownDeviceFolder().filePath(QStringLiteral("com7")));
    ASSERT_TRUE(balance.ready());
    Glowna& glowna = startWith("Type=2\r\nComm=7\r\nSpeed=9600\r\n");
    ASSERT_TRUE(glowna.MSComm1->CommOpen());
    // The reconnect timer runs for a TCP link but stays off for a serial one.
    EXPECT_FALSE(glowna.tmrEthernet->Enabled());
    glowna.PokazDebugForm();

    glowna.mnutara_Click();
    glowna.mnuodczyt_Click();
    ASSERT_TRUE(waitForRows(1));
    EXPECT_NEAR(rows().Fields("Masa").toDouble(), 100.0, 1.0);
    const QString text = program.debugForm.ifLoaded()->Text1->Text();
    EXPECT_TRUE(text.contains("(OUT): T[CRLF]")) << text.toStdString();
    EXPECT_TRUE(text.contains("(IN ): ")) << text.toStdString();
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(GlownaWeighingTest, AVanishedSerialAdapterShowsOneBoxKeepsTheWeighingsAndReconnectsByTheButton) {
    const QString link = test::ownDeviceFolder().filePath(QStringLiteral("com8"));
    auto balance = std::make_unique<SimulatedBalance>(link);
    ASSERT_TRUE(balance->ready());
    Glowna& glowna = startWith("Type=2\r\nComm=8\r\nSpeed=9600\r\n");
    ASSERT_TRUE(glowna.MSComm1->CommOpen());
    glowna.mnuodczyt_Click();
    ASSERT_TRUE(waitForRows(1));

    // The adapter is unplugged while the person takes a while to read the box.
    dialogs->whileOpen([] { test::pumpFor(300); });
    // Far more answers are queued than the one box expected, so a repeated box would be answered
    // and then counted, not left without an answer.
    for (int i = 0; i < 20; ++i)
        dialogs->answerMessageBox(ui::vbOK);
    balance.reset();
    ASSERT_TRUE(test::waitUntil([&] { return !dialogs->shown().empty(); }, 10000));
    // Gives a second box half a second to turn up before the count is taken.
    test::pumpFor(500);
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].title, "Communication Error");
    EXPECT_FALSE(glowna.MSComm1->CommOpen());
    EXPECT_EQ(commandsEnabled(glowna), std::vector<bool>(8, false));
    EXPECT_EQ(rows().RecordCount(), 1);

    // Plugged in again: the connection button opens the link and weighing goes on.
    balance = std::make_unique<SimulatedBalance>(link);
    ASSERT_TRUE(balance->ready());
    // With a serial link no timer opens the port again, so the reconnection has to be asked for.
    glowna.PrzelaczPolaczenie();
    ASSERT_TRUE(glowna.MSComm1->CommOpen());
    EXPECT_EQ(commandsEnabled(glowna), std::vector<bool>(8, true));
    glowna.mnuodczyt_Click();
    EXPECT_TRUE(waitForRows(2));
    EXPECT_EQ(dialogs->shown().size(), 1u);
}

} // namespace
