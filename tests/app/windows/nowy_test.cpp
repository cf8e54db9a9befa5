// The editor of one cycle window, opened from the cycle settings: its key filter, its three
// checks in their order, a window the table refuses, and edit mode.
#include "app/windows/nowy.h"

#include "platform/db/recordset.h"
#include "platform/ui/check_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/text_box.h"
#include "platform/ui/topmost.h"
#include "tests/app/windows/started_program.h"
#include "tests/support/controls_registration.h"
#include "tests/support/grab_window.h"
#include "tests/support/simulated_balance.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class NowyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(test::prepareProgramProcess()); }

    // Every test begins with the program started and the cycle settings open, which cykl() relies
    // on when it dereferences the loaded window.
    NowyTest() {
        started.startOnTcp(balance.port()).mnucykl_Click();
        cykl().Check1->setValue(1);
    }
    Cykl& cykl() { return *started.program.cykl.ifLoaded(); }
    // This is the program's own recordset, not a copy, so moving in it also moves the program's
    // current row.
    db::Recordset& windows() { return *started.program.glowna->data.Adodc4.recordset(); }
    // Positions count from one. The walk leaves the recordset on its last row, so a test that
    // checks the current row must do so before calling this.
    std::vector<std::pair<int, int>> storedWindows() {
        std::vector<std::pair<int, int>> rows;
        for (int position = 1; position <= windows().RecordCount(); ++position) {
            windows().setAbsolutePosition(position);
            rows.emplace_back(windows().Fields(0).toInt(), windows().Fields(1).toInt());
        }
        return rows;
    }
    // Opens the editor with a button of the cycle settings and runs the steps in it.
    void inEditor(ui::CommandButton* button, const std::function<void(Nowy&)>& steps) {
        // The steps are registered before the click, because the editor is modal and the click
        // returns only after it has closed. An editor still open after the steps is closed with
        // Command2. The settings window gives up its topmost place meanwhile and must have it back
        // afterwards.
        started.dialogs->answerModal([&](ui::Form& form) {
            auto& editor = dynamic_cast<Nowy&>(form);
            EXPECT_FALSE(ui::isTopmost(&cykl()));
            steps(editor);
            if (editor.isVisible())
                emit editor.Command2->Click();
        });
        emit button->Click();
        EXPECT_TRUE(ui::isTopmost(&cykl()));
    }
    // Types the window and confirms it; gives the message shown, "" for none.
    QString confirm(Nowy& editor, const QString& start, const QString& stop) {
        editor.Text1->setText(start);
        editor.Text2->setText(stop);
        // A message is recognised by the count of shown dialogs growing during the click. An
        // unchanged count means the window was accepted, and gives "".
        const std::size_t before = started.dialogs->shown().size();
        // An answer left unused by a window written waits for the next box.
        if (started.dialogs->pendingAnswers() == 0)
            started.dialogs->answerMessageBox(ui::vbOK);
        emit editor.Command1->Click();
        if (started.dialogs->shown().size() == before)
            return {};
        const auto& box = started.dialogs->shown().back();
        return box.text + " | " + box.title;
    }
    // Builds the expected text from the program's own message table, in the "text | title" form
    // that confirm() returns, so the tests don't depend on the wording.
    QString message(int number, int title) const {
        const ProgramState& state = started.program.state;
        return state.Komunikaty[number] + " | " + state.Komunikaty[title];
    }

    // Declared before the program, so that its port is ready for the start and it outlives the
    // program at the end.
    test::SimulatedBalance balance;
    test::StartedProgram started;
};

TEST_F(NowyTest, TheChecksComeInTheirOrderAndKeepTheEditorOpen) {
    // Start, stop and the number of the expected message. A start of 20 with a stop of 10 and a
    // start of 5 with an empty stop both give 9, while an empty start gives 10 whether the stop is
    // filled in or not.
    const std::vector<std::tuple<QString, QString, int>> cases = {
        {"0", "10", 11}, {"20", "10", 9}, {"", "10", 10}, {"5", "", 9}, {"", "", 10},
    };
    inEditor(cykl().Command1, [&](Nowy& editor) {
        EXPECT_EQ(editor.Caption(), "Nowy cykl");
        for (const auto& [start, stop, number] : cases) {
            EXPECT_EQ(confirm(editor, start, stop), message(number, 46))
                << start.toStdString() << "-" << stop.toStdString();
            EXPECT_TRUE(editor.isVisible());
        }
    });
    EXPECT_TRUE(storedWindows().empty());
}

TEST_F(NowyTest, AWindowIsAddedAndTheFirstRowBecomesCurrent) {
    inEditor(cykl().Command1, [&](Nowy& editor) {
        const QString grabs = qEnvironmentVariable("POMIAR_GRAB_FOLDER", started.folder.path());
        EXPECT_TRUE(test::grabToPng(&editor, QDir(grabs).filePath("nowy.png")));
        EXPECT_EQ(confirm(editor, "20", "30"), "");
        EXPECT_FALSE(started.program.nowy.isLoaded());
    });
    inEditor(cykl().Command1, [&](Nowy& editor) { EXPECT_EQ(confirm(editor, "5", "10"), ""); });
    // Checked ahead of storedWindows(), which would move the current row.
    EXPECT_EQ(windows().AbsolutePosition(), 1);
    // The rows keep the order in which they were entered and are not sorted by their start.
    EXPECT_EQ(storedWindows(), (std::vector<std::pair<int, int>>{{20, 30}, {5, 10}}));
}

TEST_F(NowyTest, AWindowOverlappingAStoredOneIsRefusedAndTheEditorStaysOpen) {
    inEditor(cykl().Command1, [&](Nowy& editor) { confirm(editor, "5", "10"); });
    inEditor(cykl().Command1, [&](Nowy& editor) {
        // 8 to 12 runs into the stored 5 to 10. The refusal comes under title 47, where the
        // editor's own checks use 46.
        EXPECT_EQ(confirm(editor, "8", "12"), message(12, 47));
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.Text1->Text(), "8");
        // Starting at 11, just past the stored end of 10, is no overlap, and the same editor can
        // still confirm it.
        EXPECT_EQ(confirm(editor, "11", "12"), "");
    });
    EXPECT_EQ(storedWindows(), (std::vector<std::pair<int, int>>{{5, 10}, {11, 12}}));
}

TEST_F(NowyTest, EditModeChangesTheSelectedWindow) {
    inEditor(cykl().Command1, [&](Nowy& editor) { confirm(editor, "5", "10"); });
    inEditor(cykl().Command1, [&](Nowy& editor) { confirm(editor, "20", "30"); });
    // Grid rows count from zero, so this picks the second window, 20 to 30.
    cykl().DataGrid1->setRow(1);
    inEditor(cykl().Command2, [&](Nowy& editor) {
        EXPECT_EQ(editor.Caption(), "Edytuj cykl");
        EXPECT_EQ(editor.Text1->Text(), "20");
        EXPECT_EQ(editor.Text2->Text(), "30");
        // The new range covers the old values of the same row, which must not count as an overlap.
        EXPECT_EQ(confirm(editor, "20", "40"), "");
    });
    EXPECT_EQ(storedWindows(), (std::vector<std::pair<int, int>>{{5, 10}, {20, 40}}));
}

TEST_F(NowyTest, OnlyDigitsCanBeTypedAndEnterAndEscapePressTheButtons) {
    inEditor(cykl().Command1, [&](Nowy& editor) {
        QTest::keyClicks(editor.Text1, "1a2.-3");
        EXPECT_EQ(editor.Text1->Text(), "123");
        QTest::keyClick(editor.Text1, Qt::Key_Backspace);
        EXPECT_EQ(editor.Text1->Text(), "12");
        // Eleven digits are typed and nine are kept. 999999999 still fits a 32-bit int, which ten
        // nines would not.
        QTest::keyClicks(editor.Text2, "99999999999");
        EXPECT_EQ(editor.Text2->Text(), "999999999");
        QTest::keyClick(editor.Text2, Qt::Key_Return);
        EXPECT_FALSE(started.program.nowy.isLoaded());
    });
    EXPECT_EQ(storedWindows(), (std::vector<std::pair<int, int>>{{12, 999999999}}));
    inEditor(cykl().Command1, [&](Nowy& editor) {
        editor.Text1->setText("1");
        // Escape closes the editor without storing the 1 typed into it, so the table keeps its
        // single row.
        QTest::keyClick(editor.Text1, Qt::Key_Escape);
        EXPECT_FALSE(started.program.nowy.isLoaded());
    });
    EXPECT_EQ(storedWindows().size(), 1u);
}

TEST_F(NowyTest, EditingWithoutARowClosesTheEditorUnseen) {
    // The click is emitted without inEditor(), as no steps are to run: with an empty table the
    // editor must be gone by the time the click returns, and no dialog shown.
    emit cykl().Command2->Click();
    EXPECT_FALSE(started.program.nowy.isLoaded());
    EXPECT_TRUE(started.dialogs->shown().empty());
}

} // namespace
