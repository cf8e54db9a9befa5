#pragma once
// The program state that the windows and modules share: one object, created at start-up and
// handed to those who need it; tests create their own. Each member keeps its design name.
#include "app/core/one_based_array.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <deque>

// The program's title text; the application title adds the balance number to it.
inline constexpr char16_t kProgramTitle[] = u"Teralis Pondero";

// The application title for a balance number: "Teralis Pondero [1]" for balance 1.
QString ApplicationTitle(const QString& nrWagi);

// Number of entries of the message table, numbered from 0.
inline constexpr std::size_t kKomunikatyCount = 51;

// A weighing accepted from a frame while the store could not take it: the frame as received,
// its reception time, its seconds since the series start, its mass and unit.
struct WaitingWeighing {
    QString frame;
    QDateTime t;
    std::int32_t elapsed = 0;
    double mass = 0;
    QString u;
};

struct ProgramState {
    // The folder of the program's files (settings, language files, databases, logs).
    QString ProgramFolder;
    // The application title: the key of the per-user settings and the title of every message
    // box shown without one of its own.
    QString AppTitle;

    // The masses of the current series: element i for row i of table pomiary.
    OneBasedVector<double> Wartosci;
    // Start of the current series as a time stamp; 0 = not set.
    double CzasStartu = 0;
    // Weighings of the current series accepted while another program held the store's file, in
    // the order they came; they are stored once the file is free. A new series drops them.
    std::deque<WaitingWeighing> WaitingWeighings;
    // The live store still holds the rows of a series that has ended (kept in a file, or dropped
    // by the user), as another program held it when it was to be emptied: it is emptied before
    // it takes a new row, and its rows are no series.
    bool StoreToEmpty = false;
    // The cycle-window editor opens to add a window (True) or to edit the selected one.
    bool NowyCykl = false;
    // Start and stop, in whole seconds since CzasStartu, of the current cycle window.
    OneBasedArray<std::int32_t, 2> CyklZakres;
    // The chart window is open.
    bool WykresOtwarty = false;
    // A cancellable long operation may go on; ESC in the progress window clears it.
    bool Kontynuuj = false;
    // The calibration-report window is open.
    bool RaportOtwarty = false;
    // Frames received during continuous transmission, each with its CR LF.
    QString BuforRamek;
    // Reception date and time of each buffered frame, each followed by CR LF.
    QString BuforDat;
    QString BuforCzasow;
    // Continuous transmission is running.
    bool TransmisjaCiagla = false;
    // Frames at the start of the buffers that an import stopped by a failure had written or
    // passed over; they stay buffered so the frames after them keep their positions.
    qsizetype FramesImported = 0;
    // The import of the buffered frames stopped because another program held the store: the
    // frames stay buffered, belong to the series, and are imported once the store is free.
    bool FramesWaitForStore = false;
    // The last compaction succeeded (or the retries at close are used up).
    bool BazaSkompaktowana = false;
    // Compactions run since the count was last reset; bounds the retries at close.
    std::int16_t LicznikKompaktowan = 0;
    // The liquid-density wizard is open; frames go to it.
    bool PomiarCieczy = false;
    // The balance number.
    QString NrWagi;
    // Number pattern for masses and statistics.
    QString MasaFormat;

    // File name of the current language file, in the folder "Language" of the program folder.
    QString PlikJezykowy;
    // File name of the help file that belongs to the language file.
    QString PlikPomocy;

    // Settings moved into and out of ustawienia.ini by mUstawienia.
    QString CmdSendUnstable;
    QString CmdSendStable;
    bool FastExportEnabled = false;
    QString FastExportFileName;
    bool PomiarShowNote = false;
    bool PomiarShowSave = false;

    // The message table: texts and titles of message boxes, input boxes and file dialogs.
    std::array<QString, kKomunikatyCount> Komunikaty;
};
