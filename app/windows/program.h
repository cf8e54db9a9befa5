#pragma once
// Everything one run of the program holds: the shared state (with the program folder), the help
// file, and the windows, each loaded on first touch.
#include "app/core/folder_lock.h"
#include "app/core/pasek.h"
#include "app/core/program_state.h"
#include "app/core/zakonczenie.h"
#include "app/series/data_environment.h"
#include "app/series/frm_wagosuszarka.h"
#include "app/series/raport.h"
#include "app/series/raport1.h"
#include "app/series/wykres.h"
#include "app/series/wykresopcje.h"
#include "app/windows/cykl.h"
#include "app/windows/debug_form.h"
#include "app/windows/film.h"
#include "app/windows/frm_about.h"
#include "app/windows/frm_comm_select.h"
#include "app/windows/frm_custom.h"
#include "app/windows/frm_language.h"
#include "app/windows/frm_objetosc_nurnika.h"
#include "app/windows/glowna.h"
#include "app/windows/nowy.h"
#include "app/windows/opcje.h"
#include "app/windows/startowa.h"
#include "platform/report/report_ref.h"
#include "platform/ui/form_ref.h"

#include <QString>

#include <optional>

// Thrown to end the program at once; the start-up gives its code back to the caller.
struct ProgramEnd {
    int code;
};

struct Program {
    explicit Program(const QString& programFolder) { state.ProgramFolder = programFolder; }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Ends the program at once with the exit code, without unloading any window. The start-up
    // (Module1::Main) catches it and hands the code back; it must not be thrown through the
    // event loop.
    [[noreturn]] static void End(int code) { throw ProgramEnd{code}; }
    // Ends the running program from inside its event loop: the link closes, every window is
    // hidden, and the event loop gives the exit code back to main once the handler that asked
    // returns. Windows still loaded go with the program, without their unload running.
    void Quit(int code);
    // The code the program was ended with from its event loop, if it was.
    std::optional<int> endCode() const { return m_endCode; }

    ProgramState state;
    // Held from the main window's load to the end of the run: no second copy runs on the folder.
    FolderLock folderLock;
    // The program's help file.
    QString HelpFile;
    // The printed report's data environment, for the whole run, and the report on it.
    DataEnvironment1 dataEnvironment;
    report::ReportRef<Raport1> raport1{
        [this] { return std::make_unique<Raport1>(dataEnvironment); }};

    ui::FormRef<frmCustom> custom;
    ui::FormRef<Glowna> glowna{[this] { return std::make_unique<Glowna>(*this); }};
    ui::FormRef<DebugForm> debugForm{
        [this] { return std::make_unique<DebugForm>(glowna->debugShow); }};
    ui::FormRef<Startowa> startowa{[this] { return std::make_unique<Startowa>(*this); }};
    ui::FormRef<frmLanguage> language{[this] { return std::make_unique<frmLanguage>(state); }};
    // The progress window of long operations, shared by every window that walks a table.
    ui::FormRef<Pasek> pasek{[this] { return std::make_unique<Pasek>(state); }};
    // The chart window, its options and the calibration-report window.
    ui::FormRef<Wykres> wykres{[this] { return std::make_unique<Wykres>(state, glowna->data); }};
    ui::FormRef<Wykresopcje> wykresopcje{
        [this] { return std::make_unique<Wykresopcje>(state, glowna->data.Adodc3, glowna.get()); }};
    ui::FormRef<Raport> raport{
        [this] { return std::make_unique<Raport>(state, glowna->data, glowna.get()); }};
    // The cycle settings, the editor of one cycle window, and the animation window of
    // continuous transmission.
    ui::FormRef<Cykl> cykl{[this] { return std::make_unique<Cykl>(*this); }};
    ui::FormRef<Nowy> nowy{[this] { return std::make_unique<Nowy>(*this); }};
    ui::FormRef<Film> film{[this] { return std::make_unique<Film>(*this); }};
    // The permeability view; no command opens it.
    ui::FormRef<frmWagosuszarka> wagosuszarka;
    // The options window and the connection dialog it opens.
    ui::FormRef<Opcje> opcje{[this] { return std::make_unique<Opcje>(*this); }};
    ui::FormRef<frmCommSelect> commSelect{
        [this] { return std::make_unique<frmCommSelect>(state); }};
    // The liquid-density wizard and the About window.
    ui::FormRef<frmObjetoscNurnika> objetoscNurnika{
        [this] { return std::make_unique<frmObjetoscNurnika>(*this); }};
    ui::FormRef<frmAbout> about{[this] { return std::make_unique<frmAbout>(state); }};
    // The closing window; its unload ends the program.
    ui::FormRef<Zakonczenie> zakonczenie{[this] {
        auto form = std::make_unique<Zakonczenie>(state);
        QObject::connect(form.get(), &ui::Form::unloaded, form.get(), [this] { Quit(0); });
        return form;
    }};

private:
    std::optional<int> m_endCode;
};
