#pragma once
// The animation window of continuous transmission, above the other windows while readings
// stream in; ESC in it ends the mode.
#include "platform/ui/form.h"

struct Program;

namespace ui {
class Animation;
}

class Film : public ui::Form {
    Q_OBJECT
public:
    explicit Film(Program& program);

    ui::Animation* aniPobieranie;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    Program& m_program;
};
