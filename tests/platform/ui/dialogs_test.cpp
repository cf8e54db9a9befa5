/*
 * Checks message, input and file boxes along two routes. Scripted dialogs answer from a queue
 * filled beforehand and record what was asked, so nothing waits for a user. The Qt tests open real
 * modal boxes and answer them from a timer set before the call, which the box's own event loop
 * then runs. Both routes must tell a cancelled input from an empty one.
 */
#include "platform/ui/dialogs.h"

#include "platform/core/clock.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/timer.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using ui::ScriptedDialogs;

TEST(ScriptedDialogs, ABoxWithoutATitleCarriesTheApplicationTitleAndIsRecorded) {
    ui::ScopedScriptedDialogs dialogs;
    ui::setAppTitle("Waga 1");
    // Answers are used up in the order they are queued. The third MsgBox below finds none left and
    // throws instead of waiting.
    dialogs->answerMessageBox(ui::vbNo);
    dialogs->answerMessageBox(ui::vbCancel);
    EXPECT_EQ(ui::MsgBox("Czy chcesz zakonczyc?", 68), ui::vbNo);
    EXPECT_EQ(ui::MsgBox("Czy chcesz zapisac istniejace pomiary?", 51, "Uwaga"), ui::vbCancel);
    ASSERT_EQ(dialogs->shown().size(), 2u);
    EXPECT_EQ(dialogs->shown()[0].title, "Waga 1");
    EXPECT_EQ(dialogs->shown()[0].style, 68);
    EXPECT_EQ(dialogs->shown()[1].title, "Uwaga");
    EXPECT_EQ(dialogs->shown()[1].text, "Czy chcesz zapisac istniejace pomiary?");
    EXPECT_THROW(ui::MsgBox("bez odpowiedzi"), std::logic_error) << "never blocks";
}

TEST(ScriptedDialogs, ATimerKeepsFiringWhileABoxIsOpen) {
    ui::ScopedScriptedDialogs dialogs;
    ui::Timer timer;
    timer.setInterval(1);
    int fired = 0;
    int answeredAfter = -1;
    QObject::connect(&timer, &ui::Timer::Elapsed, [&] {
        // Re-entered from inside the box: a second box opens and is answered too.
        if (++fired == 1)
            answeredAfter = ui::MsgBox("z timera");
    });
    // Two answers are needed, one for the outer box and one for the box opened from the timer.
    dialogs->answerMessageBox(ui::vbOK);
    dialogs->answerMessageBox(ui::vbOK);
    // Let the timer fall due without dispatching anything: only the box can run it.
    const long long start = rt::TickCountMs();
    // The wait of 20 ms far exceeds the interval of 1 ms but runs no events, so the timer is
    // overdue and still has not fired.
    while (rt::TickCountMs() - start < 20) {
    }
    ASSERT_EQ(fired, 0);
    ui::MsgBox("pierwsze");
    EXPECT_GE(fired, 1);
    EXPECT_EQ(answeredAfter, ui::vbOK);
    EXPECT_EQ(dialogs->shown().size(), 2u);
}

TEST(ScriptedDialogs, InputBoxTellsCancelFromAnEmptyText) {
    ui::ScopedScriptedDialogs dialogs;
    // A null QString is an answer with empty text; only nullopt stands for Cancel.
    dialogs->answerInputBox(QString());
    dialogs->answerInputBox(std::nullopt);
    const ui::NullableString empty = ui::InputBox("Opis", "Dodawanie opisu", " ");
    const ui::NullableString cancelled = ui::InputBox("Opis");
    EXPECT_FALSE(ui::IsNullString(empty));
    EXPECT_EQ(*empty, "");
    EXPECT_TRUE(ui::IsNullString(cancelled));
    EXPECT_EQ(dialogs->shown()[0].defaultText, " ");
}

TEST(CommonDialog, PassesItsPropertiesAndCancelLeavesTheFileName) {
    ui::ScopedScriptedDialogs dialogs;
    ui::CommonDialog dialog;
    dialog.Filter = "Pliki wazen (*.ser)|*.ser";
    dialog.Flags = 6150;
    dialog.InitDir = "/tmp";
    dialog.DialogTitle = "Otworz";
    dialogs->answerFileDialog(std::nullopt);
    dialogs->answerFileDialog(QStringLiteral("/tmp/seria.ser"));
    // Cancel comes first, while FileName is still empty, so the name set by the later save cannot
    // hide a change made here.
    EXPECT_FALSE(dialog.ShowOpen());
    EXPECT_EQ(dialog.FileName, "");
    EXPECT_TRUE(dialog.ShowSave());
    EXPECT_EQ(dialog.FileName, "/tmp/seria.ser");
    const ui::FileDialogRequest& open = dialogs->shown()[0].file;
    EXPECT_EQ(open.kind, ui::FileDialogKind::Open);
    EXPECT_EQ(open.flags & ui::cdlOFNFileMustExist, ui::cdlOFNFileMustExist);
    EXPECT_EQ(open.filter, dialog.Filter);
    EXPECT_EQ(open.initDir, "/tmp");
    EXPECT_EQ(dialogs->shown()[1].file.kind, ui::FileDialogKind::Save);
}

// The real boxes, answered by a click from a zero timer that runs inside the box's own loop.
void whenModalOpens(std::function<void(QWidget*)> answer) {
    // The timer must be set before the box opens, since the opening call blocks. The modal widget
    // is looked up when the timer fires, as it does not exist earlier.
    QTimer::singleShot(0, [answer] { answer(QApplication::activeModalWidget()); });
}

TEST(QtDialogs, AMessageBoxShowsTheStyleButtonsAndGivesTheResultOfThePressedOne) {
    QStringList buttons;
    whenModalOpens([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons())
            buttons << QString::number(box->standardButton(button), 16);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        box->button(QMessageBox::No)->click();
    });
    // 51 is 48 for the warning icon plus 3 for Yes, No and Cancel; 256 makes the second button,
    // No, the default.
    EXPECT_EQ(ui::MsgBox("Pytanie", 51 + 256, "Uwaga"), ui::vbNo);
    EXPECT_EQ(buttons.size(), 3);
}

TEST(QtDialogs, TheInputBoxTellsCancelFromOkWithAnEmptyText) {
    whenModalOpens([](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Replaces the default "stary", so that OK is pressed on an empty text.
        dialog->setTextValue(QString());
        dialog->accept();
    });
    const ui::NullableString empty = ui::InputBox("Opis", {}, "stary");
    whenModalOpens([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    const ui::NullableString cancelled = ui::InputBox("Opis", {}, "stary");
    ASSERT_FALSE(ui::IsNullString(empty));
    EXPECT_EQ(*empty, "");
    EXPECT_TRUE(ui::IsNullString(cancelled));
}

} // namespace
