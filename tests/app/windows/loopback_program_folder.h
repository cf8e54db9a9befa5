#pragma once
// A program folder of the test's own whose settings point the link at a loopback listener of
// the test, with the built controls registered: the whole program runs in it in this process.
#include "app/windows/glowna.h"
#include "app/windows/program.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace test {

class LoopbackProgramFolderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    LoopbackProgramFolderTest();

    // Stores weighings through the main window's grid, as the frame processor does.
    static void weigh(Glowna& glowna, int count);
    std::vector<ui::ScriptedDialogs::Shown> boxes() const;

    TempFolder folder;
    QTcpServer balance;
    ui::ScopedScriptedDialogs dialogs;
};

// The program started in the folder, its link open to the test's loopback peer.
class LoopbackProgramTest : public LoopbackProgramFolderTest {
protected:
    // Runs the start-up and takes the link's connection as the peer.
    Glowna& start();
    // The masses in table pomiary of a database file of the folder.
    QVariantList massesIn(const QString& name) const;

    QTcpSocket* peer = nullptr;
    Program program{folder.path()};
};

} // namespace test
