/*
 * Registers the controls once per suite and fills the program folder on construction, so that a
 * test can write settings and queue answers before start() runs Main on them.
 */
#include "tests/app/windows/program_folder_fixture.h"

#include "app/windows/startup.h"
#include "platform/ui/command_button.h"
#include "tests/support/controls_registration.h"
#include "tests/support/loopback_peer.h"
#include "tests/support/program_folder_copy.h"


namespace test {

void ProgramFolderTest::SetUpTestSuite() {
    ASSERT_TRUE(registerBuiltControls());
}

ProgramFolderTest::ProgramFolderTest() {
    test::fillProgramFolder(folder.path());
}

void ProgramFolderTest::settings(const QByteArray& lines) const {
    folder.write(QStringLiteral("ustawienia.ini"), "[ustawienia]\r\n" + lines);
}

Glowna& ProgramFolderTest::start() {
    EXPECT_EQ(Module1::Main(program), std::nullopt);
    return program.glowna.get();
}

void ProgramFolderTest::answerByPressing(const char* button) {
    const QString name = QString::fromLatin1(button);
    // The name is captured by value, as the answer runs later, when a window opens.
    dialogs->answerModal([name](ui::Form& window) {
        auto* pressed = window.find<ui::CommandButton>(name);
        // A failed ASSERT leaves this lambda, not the test.
        ASSERT_NE(pressed, nullptr) << name.toStdString();
        pressed->click();
    });
}

QByteArray refusedTcpLink() {
    return "Type=1\r\nHostIP=127.0.0.1\r\nHostPort=" + QByteArray::number(unusedLoopbackPort()) +
           "\r\n";
}

} // namespace test
