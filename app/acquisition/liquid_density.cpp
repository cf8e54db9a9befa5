/*
 * Takes a plunger's volume, its mass in air and its mass in liquid one after another and divides
 * the buoyancy loss by the volume. m_step decides what cmdOK_Click does with the box's text, and
 * goTo moves the step and the frame's caption together. The four public numbers carry the values
 * between steps until clearFields resets them. cmdOdczyt_Click just sends the request for a mass;
 * DensityReading turns a reply's text into what the box can show.
 */
#include "app/acquisition/liquid_density.h"

#include "app/acquisition/error_handling.h"
#include "app/core/comm_control.h"
#include "app/core/program_state.h"
#include "platform/core/format_pattern.h"
#include "platform/core/leading_number.h"
#include "platform/core/line_end.h"
#include "platform/core/locale_number.h"
#include "platform/core/matches_like.h"
#include "platform/ui/command_button.h"
#include "platform/ui/frame.h"
#include "platform/ui/text_box.h"

namespace {

constexpr int kShortestReply = 14;

// The caption each step sets, untranslated.
QString stepCaption(PlungerStep step) {
    switch (step) {
    case PlungerStep::Volume:
        return QStringLiteral("Podaj objetosc nurnika:");
    case PlungerStep::MassInAir:
        return QStringLiteral("Masa nurnika w powietrzu:");
    case PlungerStep::MassInLiquid:
        return QStringLiteral("Masa nurnika w cieczy:");
    case PlungerStep::Density:
        break;
    }
    return QStringLiteral("Gestosc cieczy:");
}

} // namespace

std::optional<QString> DensityReading(const QString& frames) {
    // A reply of 13 characters gives no reading, while one of 14 that does not begin with "ES"
    // goes on to LeadingNumber.
    if (frames.isEmpty() || MatchesLike(frames, QStringLiteral("ES*")) ||
        frames.size() < kShortestReply)
        return std::nullopt;
    return LocaleNumber::toText(LeadingNumber(frames));
}

LiquidDensity::LiquidDensity(ProgramState& state, PlungerControls controls)
    : m_state(state), m_controls(controls) {}

void LiquidDensity::cmdOdczyt_Click(CommControl* PortWagi) {
    // The null check stands inside the lambda, so a missing control takes the same path as a
    // failed send.
    endsSilentlyOnError([&] {
        if (PortWagi == nullptr)
            rt::raise(rt::kObjectNotSet);
        PortWagi->OutputData(m_state.CmdSendUnstable + kCrLf);
    });
}

void LiquidDensity::cmdOK_Click() {
    ui::TextBox& box = m_controls.txtWartosc;
    // A value that is no number, or a volume of 0 that would divide by zero, keeps the step
    // with the text selected for correction.
    const auto value = [&]() -> std::optional<double> {
        try {
            return LocaleNumber::toDouble(box.Text());
        } catch (const rt::RuntimeError&) {
            return std::nullopt;
        }
    }();
    const bool refused = !value || (m_step == PlungerStep::Volume && *value == 0);
    // In the Density step the box holds a result, not an input, so its text is not judged and the
    // click starts a new measurement. An empty box in the other steps just returns, as there is
    // nothing to select.
    if (m_step != PlungerStep::Density && refused) {
        if (!box.Text().isEmpty()) {
            box.selectAll();
            box.setFocus();
        }
        return;
    }
    switch (m_step) {
    case PlungerStep::Volume:
        // The switch has already chosen its case, so moving the step first does not run the next
        // one in the same click.
        goTo(PlungerStep::MassInAir);
        ObjetoscNurnika = *value;
        box.setText({});
        // The box is locked from here until a new measurement begins, so the masses cannot be
        // typed.
        box.setLocked(true);
        m_controls.cmdOdczyt.setEnabled(true);
        m_controls.cmdOdczyt.setFocus();
        break;
    case PlungerStep::MassInAir:
        goTo(PlungerStep::MassInLiquid);
        MasaWPowietrzu = *value;
        box.setText({});
        m_controls.cmdOdczyt.setFocus();
        break;
    case PlungerStep::MassInLiquid:
        goTo(PlungerStep::Density);
        MasaWCieczy = *value;
        // The apparent loss of mass is the mass of the displaced liquid: volume 10, 25 in air and
        // 15 in liquid give (25 - 15) / 10 = 1. Step one has refused a volume of 0.
        GestoscCieczy = (MasaWPowietrzu - MasaWCieczy) / ObjetoscNurnika;
        box.setText(FormatPattern(GestoscCieczy, QStringLiteral("0.00000")));
        m_controls.cmdOK.setCaption(QStringLiteral("&Nowy"));
        m_controls.cmdOK.setFocus();
        m_controls.cmdOdczyt.setEnabled(false);
        break;
    case PlungerStep::Density:
        clearFields();
        box.setText({});
        box.setLocked(false);
        m_controls.cmdOK.setCaption(QStringLiteral("&OK"));
        m_controls.cmdOdczyt.setEnabled(false);
        goTo(PlungerStep::Volume);
        break;
    }
}

void LiquidDensity::txtWartosc_Change() {
    m_controls.cmdOK.setEnabled(!m_controls.txtWartosc.Text().isEmpty());
}

void LiquidDensity::Form_Unload() {
    m_state.PomiarCieczy = false;
    clearFields();
}

void LiquidDensity::goTo(PlungerStep step) {
    m_step = step;
    m_controls.fraRamka.setCaption(stepCaption(step));
}

void LiquidDensity::clearFields() {
    ObjetoscNurnika = 0;
    MasaWPowietrzu = 0;
    MasaWCieczy = 0;
    GestoscCieczy = 0;
}
