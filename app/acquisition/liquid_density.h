#pragma once
// The plunger wizard's behaviour: the density of a liquid from a typed plunger volume and two
// weighings of the plunger, in air and in the liquid, taken in four steps; and the reading the
// wizard takes from the balance's reply.
#include <QString>

#include <optional>

class CommControl;
struct ProgramState;

namespace ui {
class CommandButton;
class Frame;
class TextBox;
} // namespace ui

// The step is held apart from the frame's caption, so a translated window still works.
enum class PlungerStep { Volume, MassInAir, MassInLiquid, Density };

// The wizard window's controls.
struct PlungerControls {
    // Its caption names the current step.
    ui::Frame& fraRamka;
    // The typed volume, a received mass, or the result.
    ui::TextBox& txtWartosc;
    ui::CommandButton& cmdOdczyt;
    ui::CommandButton& cmdOK;
};

// The reading of a reply, as the box shows it: the leading number of the frames written by the
// user's locale; none for a reply that is empty, an error reply (beginning "ES") or one shorter
// than 14 characters.
std::optional<QString> DensityReading(const QString& frames);

class LiquidDensity {
public:
    LiquidDensity(ProgramState& state, PlungerControls controls);

    PlungerStep step() const { return m_step; }

    // Asks the balance for an immediate reading, straight through the control.
    void cmdOdczyt_Click(CommControl* PortWagi);
    // Completes the current step.
    void cmdOK_Click();
    void txtWartosc_Change();
    // The window closes: back to normal frame handling, the fields cleared.
    void Form_Unload();

    double ObjetoscNurnika = 0;
    double MasaWPowietrzu = 0;
    double MasaWCieczy = 0;
    double GestoscCieczy = 0;

private:
    void goTo(PlungerStep step);
    void clearFields();

    ProgramState& m_state;
    PlungerControls m_controls;
    PlungerStep m_step = PlungerStep::Volume;
};
