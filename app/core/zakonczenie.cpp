/*
 * Runs compaction from a timer until the shared state reports it finished, then unloads the
 * window. Each tick makes one attempt, and its outcome is read from BazaSkompaktowana.
 */
#include "app/core/zakonczenie.h"

#include "app/core/compaction.h"
#include "app/core/form_translation.h"
#include "app/core/program_state.h"
#include "platform/ui/label.h"
#include "platform/ui/mouse_pointer.h"
#include "platform/ui/timer.h"

Zakonczenie::Zakonczenie(ProgramState& state)
    : Form(QStringLiteral("Zakonczenie")), m_state(state) {
    setCaption(QString::fromUtf16(kProgramTitle));
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setClientSize(4740, 900);
    setCentered(true);
    Label1 = add<ui::Label>("Label1", {240, 300, 4260, 300},
                            QStringLiteral("Kompaktowanie bazy danych...."));
    Timer1 = add<ui::Timer>("Timer1");
    Timer1->setInterval(100);
    connect(Timer1, &ui::Timer::Elapsed, this, &Zakonczenie::Timer1_Timer);
}

void Zakonczenie::Form_Load() {
    modOpisyDodatkowe::TranslateForm(m_state, *this);
}

void Zakonczenie::Timer1_Timer() {
    // The timer rests during the attempt, so no further tick can start a second compaction, and
    // the next wait begins only after this one ends.
    Timer1->setEnabled(false);
    ui::setMousePointer(ui::vbArrowHourglass);
    Module1::KompaktujBaze(m_state, m_state.ProgramFolder,
                           m_state.ProgramFolder + QStringLiteral("\\dane.mdb"));
    ui::setMousePointer(ui::vbDefault);
    // The flag is also set once the retries are used up; without that, a store that stays locked
    // would keep this loop running.
    if (m_state.BazaSkompaktowana)
        unload();
    else
        Timer1->setEnabled(true);
}
