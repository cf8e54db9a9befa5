#pragma once
// The closing window: shown once every other window is gone, it compacts the live store dane.mdb,
// trying again every 100 ms until a compaction counts as done (at most five attempts), and then
// unloads itself, which ends the program.
#include "platform/ui/form.h"

struct ProgramState;

namespace ui {
class Label;
class Timer;
} // namespace ui

class Zakonczenie : public ui::Form {
    Q_OBJECT
public:
    explicit Zakonczenie(ProgramState& state);

    ui::Label* Label1;
    ui::Timer* Timer1;

    void Timer1_Timer();

protected:
    void Form_Load() override;

private:
    ProgramState& m_state;
};
