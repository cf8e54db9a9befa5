#pragma once
// The language window: lists the language files of the folder "Language" and writes the chosen
// one into the settings file; the choice applies from the next start.
#include "platform/ui/form.h"

struct ProgramState;

namespace ui {
class CommandButton;
class FileListBox;
class Frame;
class Label;
} // namespace ui

class frmLanguage : public ui::Form {
    Q_OBJECT
public:
    explicit frmLanguage(ProgramState& state);

    ui::Frame* Frame1;
    ui::FileListBox* File1;
    ui::Label* Label1;
    ui::Label* Label2;
    ui::CommandButton* Command1;
    ui::CommandButton* Command2;

protected:
    void Form_Load() override;

private:
    void Command1_Click();
    void Command2_Click();

    ProgramState& m_state;
};
