#include "app/windows/startup.h"

#include "app/core/help_file.h"
#include "app/core/language.h"
#include "app/core/language_generation.h"
#include "app/core/message_table.h"
#include "app/core/program_settings.h"
#include "app/windows/program.h"
#include "platform/core/runtime_error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/standard_texts.h"

#include <QFileInfo>

namespace {

// The run time's number for a failure that carries no number of its own.
constexpr int kInternalError = 51;

// A failure while the start window or the main window is built: reported, and no window is left
// half built.
[[noreturn]] void failedStart(Program& program, int number, const QString& description) {
    ui::MsgBox(rt::errorText(number, description), ui::vbCritical);
    program.glowna.unload();
    program.startowa.unload();
    Program::End(1);
}

} // namespace

namespace Module1 {

TranslatedWindows TranslatedWindowsOf(Program& program) {
    TranslatedWindows windows;
    windows.add(QStringLiteral("Glowna"),
                [&program]() -> ui::Form& { return program.glowna.get(); });
    windows.add(QStringLiteral("Cykl"), [&program]() -> ui::Form& { return program.cykl.get(); });
    windows.add(QStringLiteral("Film"), [&program]() -> ui::Form& { return program.film.get(); });
    windows.add(QStringLiteral("Nowy"), [&program]() -> ui::Form& { return program.nowy.get(); });
    windows.add(QStringLiteral("Pasek"), [&program]() -> ui::Form& { return program.pasek.get(); });
    windows.add(QStringLiteral("Startowa"),
                [&program]() -> ui::Form& { return program.startowa.get(); });
    windows.add(QStringLiteral("frmLanguage"),
                [&program]() -> ui::Form& { return program.language.get(); });
    windows.add(QStringLiteral("frmCommSelect"),
                [&program]() -> ui::Form& { return program.commSelect.get(); });
    windows.add(QStringLiteral("frmObjetoscNurnika"),
                [&program]() -> ui::Form& { return program.objetoscNurnika.get(); });
    windows.add(QStringLiteral("Opcje"), [&program]() -> ui::Form& { return program.opcje.get(); });
    windows.add(QStringLiteral("Raport"), [&program]() -> ui::Form& { return program.raport.get(); });
    windows.add(QStringLiteral("Wykres"), [&program]() -> ui::Form& { return program.wykres.get(); });
    windows.add(QStringLiteral("Wykresopcje"),
                [&program]() -> ui::Form& { return program.wykresopcje.get(); });
    windows.add(QStringLiteral("Zakonczenie"),
                [&program]() -> ui::Form& { return program.zakonczenie.get(); });
    windows.setReport([&program]() -> report::DataReport& { return program.raport1.get(); });
    return windows;
}

namespace {

// Main's steps; ends the program by Program::End where the start ends it.
void start(Program& program) {
    ProgramState& state = program.state;
    state.NrWagi = ReadSetting(state, SettingKeys::kNrWagi);
    state.AppTitle = ApplicationTitle(state.NrWagi);
    ui::setAppTitle(state.AppTitle);
    // A settings file that holds no settings reads as defaults: the user learns which file it is.
    if (const auto fault = SettingsFileFault(state))
        ui::MsgBox(*fault, ui::vbExclamation, state.AppTitle);
    state.PlikJezykowy = ReadSetting(state, SettingKeys::kLanguage);
    state.PlikPomocy = HelpFileName(state.PlikJezykowy);
    // The standard buttons of the boxes and dialogs speak the language the file is named after.
    ui::useStandardTextsOf(QFileInfo(state.PlikJezykowy).completeBaseName());
    mUstawienia::WczytajUstawienia(state);
    mUstawienia::ZapiszUstawienia(state);

    if (modOpisyDodatkowe::LangString(state, QString(), QStringLiteral("ok"),
                                      QStringLiteral("n")) == QLatin1String("y")) {
        GenerujPlikJezykowy(state, TranslatedWindowsOf(program), [] { Program::End(0); });
        Program::End(0);
    }

    modOpisyDodatkowe::LoadKomunikaty(state);
    program.startowa.get();
    program.startowa.unload();
}

} // namespace

std::optional<int> Main(Program& program) {
    try {
        try {
            start(program);
        } catch (const rt::RuntimeError& error) {
            failedStart(program, error.number(), error.description());
        } catch (const std::exception& error) {
            failedStart(program, kInternalError, QString::fromLocal8Bit(error.what()));
        }
        return std::nullopt;
    } catch (const ProgramEnd& end) {
        return end.code;
    }
}

} // namespace Module1
