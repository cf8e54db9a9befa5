#pragma once
// The editor of one cycle window, modal over the cycle settings: a start and a stop in whole
// seconds, checked and written as a row of table cykl, added or in place of the selected row.
#include "platform/ui/form.h"

struct Program;

namespace ui {
class CommandButton;
class Frame;
class Label;
class TextBox;
} // namespace ui

class Nowy : public ui::Form {
    Q_OBJECT
public:
    explicit Nowy(Program& program);

    ui::Frame* Frame1;
    ui::Label* Label1;
    ui::TextBox* Text1;
    ui::Label* Label2;
    ui::TextBox* Text2;
    ui::CommandButton* Command1;
    ui::CommandButton* Command2;

    void Command1_Click();
    void Command2_Click();
    void Text1_GotFocus();
    void Text2_GotFocus();
    void Text1_KeyPress(int& KeyAscii);
    void Text2_KeyPress(int& KeyAscii);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    // Tells why the typed window cannot be written: the number of its message, 0 when it can.
    int refusal() const;
    // Writes the typed window; gives back whether the store took it.
    bool write();

    Program& m_program;
    // The position of the current cycle window when the editor opened.
    int m_position = 0;
};
