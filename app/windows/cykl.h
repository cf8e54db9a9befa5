#pragma once
// The cycle settings window "Ustawienia cyklu", modeless and above the other windows: the
// period of automatic readings, the switch of cycle work, and the cycle windows of table cykl
// (the main window's Adodc4), added, edited and deleted here. Its settings take effect when it
// closes.
#include "platform/ui/form.h"

struct Program;

namespace db {
class RecordsetModel;
}

namespace ui {
class CheckBox;
class CommandButton;
class DataGrid;
class Frame;
class Label;
class TextBox;
} // namespace ui

class Cykl : public ui::Form {
    Q_OBJECT
public:
    explicit Cykl(Program& program);

    ui::Frame* Frame1;
    ui::TextBox* Text1;
    ui::Label* lblCzasCyklu;
    ui::Frame* Frame2;
    ui::CheckBox* Check1;
    ui::Frame* Frame3;
    ui::DataGrid* DataGrid1;
    ui::CommandButton* Command1;
    ui::CommandButton* Command2;
    ui::CommandButton* Command3;
    ui::CommandButton* Command4;

    void Check1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Text1_GotFocus();
    void Text1_Validate(int& Cancel);

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

private:
    // Enables the frame and shows or hides every control placed in it.
    void WlaczRamke(ui::Frame* frame, bool on);
    void PokazCzasCyklu();
    // Shows the editor of one cycle window, modal, to add one or to edit the selected one.
    void openEditor(bool adding);
    // Selects in the grid the row that is current in the cycle windows.
    void showCurrentRow();

    Program& m_program;
    db::RecordsetModel* m_rows = nullptr;
};
