#pragma once
// The plunger wizard "Gestosc cieczy", shown modally: the plunger volume typed, its masses in
// air and in the liquid read from the balance, and the density of the liquid shown; "&Nowy"
// starts again. While it is open the main window hands it the received frames; Esc closes it.
#include "app/acquisition/liquid_density.h"
#include "platform/ui/form.h"

#include <memory>

class CommControl;
struct Program;

namespace ui {
class CommandButton;
class Frame;
class TextBox;
} // namespace ui

class frmObjetoscNurnika : public ui::Form {
    Q_OBJECT
public:
    explicit frmObjetoscNurnika(Program& program);
    ~frmObjetoscNurnika() override;

    ui::Frame* fraRamka;
    ui::TextBox* txtWartosc;
    ui::CommandButton* cmdOdczyt;
    ui::CommandButton* cmdOK;

    // The main window's link control while the window is loaded.
    CommControl* PortWagi = nullptr;

    const LiquidDensity& density() const { return *m_density; }

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    Program& m_program;
    std::unique_ptr<LiquidDensity> m_density;
};
