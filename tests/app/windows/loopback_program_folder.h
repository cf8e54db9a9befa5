#pragma once
// A program folder of the test's own whose settings point the link at a loopback listener of
// the test, with the built controls registered: the whole program runs in it in this process.
#include "app/windows/glowna.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

#include <QTcpServer>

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

} // namespace test
