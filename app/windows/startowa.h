#pragma once
// The start window: loaded, never shown. Its load sets the user's date formats and, by touching
// the main window, runs the main window's whole load; then it shows the main window.
#include "platform/ui/form.h"

struct Program;

namespace ui {
class Frame;
class Label;
class PictureBox;
} // namespace ui

class Startowa : public ui::Form {
    Q_OBJECT
public:
    explicit Startowa(Program& program);

    ui::PictureBox* Picture1;
    ui::Frame* Shape1;
    ui::Label* Label1;

protected:
    void Form_Load() override;

private:
    Program& m_program;
};
