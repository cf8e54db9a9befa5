#pragma once
// The progress window of long operations that walk a table: a bar with 0%, 50% and 100% marks,
// above all other windows while shown. ESC in it clears Kontynuuj, which a cancellable
// operation reads at every row.
#include "platform/ui/form.h"

struct ProgramState;

namespace ui {
class Label;
class ProgressBar;
} // namespace ui

class Pasek : public ui::Form {
    Q_OBJECT
public:
    explicit Pasek(ProgramState& state);

    ui::ProgressBar* ProgressBar1;
    ui::Label* Label1;
    ui::Label* Label3;
    ui::Label* Label2;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    ProgramState& m_state;
};
