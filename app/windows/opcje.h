#pragma once
// The options window, shown modally: the display format of masses, the fast export, the two
// prompts after a manual reading, and through "Komunikacja" the link settings of the connection
// dialog. "&Zatwierdz" applies the stored link settings, reopens the link and saves; "&Anuluj"
// (or Esc) closes it without saving.
#include "platform/ui/form.h"

class CommControl;
struct Program;

namespace ui {
class CheckBox;
class ComboBox;
class CommandButton;
class Frame;
class Label;
class TextBox;
} // namespace ui

class Opcje : public ui::Form {
    Q_OBJECT
public:
    explicit Opcje(Program& program);

    ui::Frame* Frame1;
    ui::CommandButton* cmdSettings;
    ui::Frame* Frame3;
    ui::ComboBox* cmbFormat;
    ui::Frame* frameFastExport;
    ui::CheckBox* chkFastExportEnabled;
    ui::Label* Label2;
    ui::TextBox* txtFastExportFile;
    ui::CheckBox* chkShowNote;
    ui::CheckBox* chkShowSave;
    ui::CommandButton* Command1;
    ui::CommandButton* Command2;

    // The main window's link control, set by the load.
    CommControl* Port = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void cmdSettings_Click();
    void Command1_Click();
    void Command2_Click();
    CommControl& port() const;

    Program& m_program;
};
