#include "app/acquisition/frame_processor.h"

#include "app/acquisition/blanks.h"
#include "app/acquisition/cycle_settings.h"
#include "app/acquisition/descriptions.h"
#include "app/acquisition/error_handling.h"
#include "app/acquisition/number_checks.h"
#include "app/acquisition/waiting_weighings.h"
#include "app/core/data_controls.h"
#include "app/core/error_log.h"
#include "app/core/live_store.h"
#include "app/core/program_state.h"
#include "app/core/series_statistics.h"
#include "app/core/statistics_labels.h"

#include "platform/core/ansi_text.h"
#include "platform/core/clock.h"
#include "platform/core/leading_number.h"
#include "platform/core/line_end.h"
#include "platform/core/locale_number.h"
#include "platform/core/matches_like.h"
#include "platform/core/runtime_error.h"
#include "platform/core/timestamp.h"
#include "platform/core/user_locale.h"
#include "platform/db/database_file.h"
#include "platform/db/jet_error.h"
#include "platform/db/recordset.h"
#include "platform/ui/check_box.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/text_box.h"
#include "platform/ui/timer.h"
#include "platform/ui/toolbar.h"

#include <QLoggingCategory>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

namespace {

// Every received frame that becomes no weighing, and why; off unless a logging rule switches it
// on.
Q_LOGGING_CATEGORY(lcFrames, "pomiar.frames", QtWarningMsg)

// The balance's status tokens, removed in this order: "ST A" and "S A" before "ST" and "S ".
const QStringList kStatusTokens = {"SI", "C1",   "C0", "S1",  "S0", "GS", "?",  "[",
                                   "]",  "ST A", "ST", "S A", "S ", "P1", "P2", "P3"};

constexpr int kMaxFrameLength = 30;
constexpr int kEndOfCycleMessage = 25;
constexpr int kSaveReminderMessage = 49;
// How often weighings waiting for the store are tried again while no frame comes.
constexpr int kRetryMs = 500;

QString withoutStatusTokens(QString s) {
    for (const QString& token : kStatusTokens)
        s.remove(token, Qt::CaseSensitive);
    return s;
}

// The balance's acknowledgement of "C1" or "C0", such as "C0 A": when continuous transmission
// ended before anything was buffered it arrives here. Once the status tokens and blanks are gone
// it holds at most a status word, while a weighing that carries one of the tokens has a number.
bool isStreamingAcknowledgement(const QString& frame) {
    if (!frame.contains(QStringLiteral("C0")) && !frame.contains(QStringLiteral("C1")))
        return false;
    const QString rest = withoutStatusTokens(frame).remove(kCrLf).remove(u' ');
    return std::all_of(rest.begin(), rest.end(), [](QChar c) { return c.isLetter(); });
}

bool isLocaleNumber(const QString& text) {
    try {
        LocaleNumber::toDouble(text);
        return true;
    } catch (const rt::RuntimeError&) {
        return false;
    }
}

// The mass of a frame: the number before the first "%" for a percentage, else the number at
// the start. A decimal comma ends the number; one beyond the range of a double fails with an
// overflow.
double massOf(const QString& s, const QString& u) {
    if (u.startsWith(u'%'))
        return CheckedLeadingNumber(s.left(s.indexOf(u'%')));
    return CheckedLeadingNumber(s);
}

db::Recordset& rowsOf(db::DataControl& control) {
    db::Recordset* rows = control.recordset();
    if (rows == nullptr)
        rt::raise(rt::kObjectNotSet);
    return *rows;
}

// Logs why a received frame became no weighing, with the run-time error of a test that failed.
void logDropped(const QString& frame, const char* reason, const QString& error = {}) {
    qCInfo(lcFrames).nospace() << "dropped a frame (" << reason << (error.isEmpty() ? "" : ", ")
                               << qUtf8Printable(error) << "): " << frame;
}

} // namespace

FrameProcessor::FrameProcessor(ProgramState& state, DataControls& data,
                               SeriesStatistics& statistics, const StatisticsLabels& labels,
                               FrameControls controls, AcquisitionWindow& window)
    : m_state(state), m_data(data), m_statistics(statistics), m_labels(labels),
      m_controls(controls), m_window(window) {
    m_retry.setInterval(kRetryMs);
    QObject::connect(&m_retry, &QTimer::timeout, [this] { storeWaitingWeighings(); });
}

void FrameProcessor::MSComm1_OnComm(const QString& FrameData, std::int32_t, std::int32_t, bool&) {
    // An error here would travel back into the control that raised the event.
    endsSilentlyOnError([&] {
        if (m_window.trafficLogOpen())
            m_window.DebugText(FrameData, QStringLiteral("IN "));
        if (m_state.TransmisjaCiagla) {
            const QDateTime now = rt::Now();
            m_state.BuforRamek += FrameData;
            m_state.BuforDat += rt::ShortDateText(now.date()) + kCrLf;
            m_state.BuforCzasow += rt::TimeText(now.time()) + kCrLf;
        } else if (m_state.PomiarCieczy) {
            m_window.HandToLiquidDensity(FrameData);
            m_controls.tmrCiecze.setEnabled(true);
        } else if (m_controls.Toolbar1.Buttons(QStringLiteral("pauza"))->Value() != 1) {
            PrzetworzRamke(FrameData);
        } else {
            logDropped(FrameData, "paused");
        }
    });
}

template <class Step> void FrameProcessor::step(Step&& body) {
    try {
        body();
    } catch (const rt::RuntimeError& error) {
        logError(error.description());
    }
}

template <class Test>
bool FrameProcessor::drops(const QString& frame, const char* reason, Test&& test) {
    try {
        if (!test())
            return false;
        logDropped(frame, reason);
    } catch (const rt::RuntimeError& error) {
        logError(error.description());
        logDropped(frame, reason, error.description());
    }
    return true;
}

void FrameProcessor::logError(const QString& description) {
    INI::WriteErrorLog(QStringLiteral("Glowna"), QStringLiteral("Timer1_Timer"), description,
                       m_state.ProgramFolder);
}

void FrameProcessor::PrzetworzRamke(QString s) {
    const QString received = s;
    if (m_state.RaportOtwarty)
        step([&] { m_window.AppendToReport(s); });

    QDateTime t;
    step([&] {
        const QDateTime now = rt::Now();
        t = QDateTime(now.date(),
                      QTime(now.time().hour(), now.time().minute(), now.time().second()));
    });

    if (drops(received, "empty or the balance's error reply",
              [&] { return s.isEmpty() || MatchesLike(s, QStringLiteral("ES*")); }))
        return;
    // When continuous transmission ended before anything was buffered, the balance's
    // acknowledgements of "C1" and "C0" ("C0 A") arrive here; they are never weighings.
    if (drops(received, "an acknowledgement of C0 or C1",
              [&] { return isStreamingAcknowledgement(s); }))
        return;
    // A NUL would cut the number short where the mass is read: such a frame is no weighing.
    if (drops(received, "holds a NUL", [&] { return s.contains(QChar(0)); }))
        return;

    step([&] { s = withoutStatusTokens(s); });

    if (!m_state.RaportOtwarty) {
        // A line that carries a time first: everything up to and including its first blank goes.
        step([&] {
            if (MatchesLike(s, QStringLiteral("*##:##*")))
                s = s.right(s.size() - (s.indexOf(u' ') + 1));
        });
        if (drops(received, "nothing before the line end", [&] { return s.startsWith(kCrLf); }))
            return;
        if (drops(received, "a labelled line",
                  [&] { return MatchesLike(s, QStringLiteral("*: *")); }))
            return;
        step([&] { s = trimBlanks(s); });
    }

    if (drops(received, "below the lower limit", [&] {
            return INI::CheckLimit(static_cast<std::int16_t>(m_controls.ChMin.Value()),
                                   INI::NormalizeNumber(s), m_controls.txtMin.Text(),
                                   QStringLiteral("<"));
        }))
        return;
    if (drops(received, "above the upper limit", [&] {
            return INI::CheckLimit(static_cast<std::int16_t>(m_controls.ChMax.Value()),
                                   INI::NormalizeNumber(s), m_controls.txtMax.Text(),
                                   QStringLiteral(">"));
        }))
        return;
    if (drops(received, "first character outside codes 8 to 126", [&] {
            if (s.isEmpty())
                rt::raise(rt::kInvalidProcedureCall);
            const auto code = static_cast<unsigned char>(ansi::fromUnicode(s.left(1)).at(0));
            return code > 126 || code < 8;
        }))
        return;
    if (drops(received, "longer than 30 characters", [&] { return s.size() > kMaxFrameLength; }))
        return;

    QString u;
    step([&] { u = trimBlanks(trimBlanks(QString(s).remove(kCrLf)).right(2)); });
    if (drops(received, "no unit after the number", [&] { return isLocaleNumber(u); }))
        return;
    step([&] {
        if (u.isEmpty())
            u = QStringLiteral("?");
    });
    // A number too large for a double is no weighing.
    double mass = 0;
    if (drops(received, "mass out of range", [&] {
            mass = massOf(s, u);
            return false;
        }))
        return;
    step([&] {
        if (u == u"%" && !m_labels.caption(StatisticsLabel::lblLiczba).isEmpty())
            m_statistics.WyczyscStatystyki();
    });
    step([&] {
        if (m_state.CzasStartu == 0)
            m_state.CzasStartu = rt::ToTimeStamp(t);
    });
    std::int32_t elapsed = 0;
    step([&] {
        elapsed = LocaleNumber::toLong(
            std::floor((rt::ToTimeStamp(t) - m_state.CzasStartu) * 86400.0 + 0.5));
    });

    if (CycleSettings::CycleWorkOn(m_state) && !m_controls.mnustart.Enabled() &&
        !insideCycleWindow(elapsed)) {
        logDropped(received, "outside the cycle windows");
        return;
    }

    // Behind weighings that wait for the store a weighing waits too, so the rows keep the order
    // of their frames. A row the table refused is no weighing: the masses and statistics keep
    // describing the stored rows.
    const WaitingWeighing weighing{received, t, elapsed, mass, u};
    if (!m_state.WaitingWeighings.empty() || m_state.StoreToEmpty || m_state.FramesWaitForStore) {
        m_state.WaitingWeighings.push_back(weighing);
        storeWaitingWeighings();
        return;
    }
    switch (appendRow(weighing, false)) {
    case Stored::Yes:
        break;
    case Stored::Waits:
        m_state.WaitingWeighings.push_back(weighing);
        m_retry.start();
        return;
    case Stored::Refused:
        logDropped(received, "the store refused the row");
        return;
    }

    if (m_controls.mnustart.Enabled()) {
        step([&] {
            if (m_state.PomiarShowNote)
                DataGrid1_DblClick(m_state, m_data.Adodc1);
        });
        step([&] {
            if (m_state.PomiarShowSave &&
                m_controls.DataGrid1.VisibleRows() < rowsOf(m_data.Adodc1).RecordCount())
                ui::MsgBox(m_state.Komunikaty[kSaveReminderMessage], ui::vbOKOnly,
                           m_state.AppTitle);
        });
    }
    followStoredRow(mass, u);
}

void FrameProcessor::followStoredRow(double mass, const QString& u) {
    step([&] {
        const int count = rowsOf(m_data.Adodc1).RecordCount();
        m_state.Wartosci.resize(count);
        m_state.Wartosci(count) = mass;
    });
    step([&] { m_data.Adodc3.Refresh(); });
    step([&] {
        if (rowsOf(m_data.Adodc1).RecordCount() > 1 && m_controls.Check1.Value() != 0 && u != u"%")
            m_statistics.ObliczStatystyki();
    });
    step([&] {
        if (m_state.WykresOtwarty)
            m_window.UstawWykres();
    });
}

bool FrameProcessor::storeWaitingWeighings() {
    std::deque<WaitingWeighing>& waiting = m_state.WaitingWeighings;
    // A frame that arrives while a stored row is followed up (a handler may pump messages) only
    // joins the queue: the loop below takes it in turn.
    if (m_storingWaiting)
        return waiting.empty() && !m_state.StoreToEmpty && !m_state.FramesWaitForStore;
    const QScopedValueRollback storing(m_storingWaiting, true);
    // A series that ended leaves the store first: the weighings after it begin the new one.
    // Frames of continuous transmission that wait came before any weighing that waits.
    const bool ready = Module1::ReadyForNewRows(m_state, m_data) &&
                       (!m_state.FramesWaitForStore || m_window.importWaitingFrames());
    while (ready && !waiting.empty()) {
        const WaitingWeighing w = waiting.front();
        const Stored outcome = appendRow(w, true);
        if (outcome == Stored::Waits)
            break;
        waiting.pop_front();
        if (outcome == Stored::Yes)
            followStoredRow(w.mass, w.u);
        else
            logDropped(w.frame, "the store refused the row");
    }
    const bool stored = ready && waiting.empty();
    // An ended series left in the store is tried again as well, even while the grid works on a
    // series file that takes the weighings meanwhile.
    if (stored && !m_state.StoreToEmpty)
        m_retry.stop();
    else if (!m_retry.isActive())
        m_retry.start();
    return stored;
}

QStringList FrameProcessor::waitingWeighings() const {
    QStringList names;
    for (const WaitingWeighing& w : m_state.WaitingWeighings)
        names << weighingName(rt::TimeText(w.t.time()), w.mass, w.u);
    return names;
}

bool FrameProcessor::insideCycleWindow(std::int32_t elapsed) {
    for (;;) {
        if (m_state.CyklZakres(1) <= elapsed && elapsed <= m_state.CyklZakres(2))
            return true;
        if (elapsed <= m_state.CyklZakres(2))
            return false;
        if (!moveToNextCycleWindow()) {
            endCycleWork();
            return false;
        }
    }
}

bool FrameProcessor::moveToNextCycleWindow() {
    // The end of the table, a field without a value or one that is no 32-bit number all mean
    // there is no next window.
    try {
        db::Recordset& windows = rowsOf(m_data.Adodc4);
        windows.MoveNext();
        const QVariant start = windows.Fields(0);
        const QVariant stop = windows.Fields(1);
        if (start.isNull() || stop.isNull())
            rt::raise(rt::kInvalidUseOfNull);
        m_state.CyklZakres(1) = LocaleNumber::toLong(start.toDouble());
        m_state.CyklZakres(2) = LocaleNumber::toLong(stop.toDouble());
        return true;
    } catch (const rt::RuntimeError&) {
        return false;
    }
}

void FrameProcessor::endCycleWork() {
    step([&] { m_controls.Timer2.setEnabled(false); });
    step([&] { m_window.mnustop_Click(); });
    step([&] {
        ui::MsgBox(m_state.Komunikaty[kEndOfCycleMessage], ui::vbInformation, m_state.AppTitle);
    });
}

FrameProcessor::Stored FrameProcessor::appendRow(const WaitingWeighing& w, bool retry) {
    const auto set = [&](const char* field, const QVariant& value) {
        step([&] { rowsOf(m_data.Adodc1).setField(QString::fromLatin1(field), value); });
    };
    step([&] { rowsOf(m_data.Adodc1).AddNew(); });
    int count = 0;
    step([&] { count = rowsOf(m_data.Adodc1).RecordCount(); });
    set("Lp", count);
    set("data", QDateTime(w.t.date(), QTime(0, 0)));
    set("Godzina", w.t);
    set("Timer", w.elapsed);
    set("Nr_wagi", m_state.NrWagi);
    set("Masa", w.mass);
    set("Jm", w.u);
    set("LpTekst", QString::number(count));
    set("Opis", QStringLiteral(" "));
    try {
        db::Recordset& rows = rowsOf(m_data.Adodc1);
        if (retry)
            rows.file()->withoutWaiting([&] { rows.Update(); });
        else
            rows.Update();
    } catch (const rt::RuntimeError& error) {
        const bool held = db::isLocked(error);
        if (!(held && retry)) {
            logError(error.description());
            tellRefusedWeighing(error);
        }
        return held ? Stored::Waits : Stored::Refused;
    }
    m_storeRefusing = false;
    step([&] { rowsOf(m_data.Adodc1).Requery(); });
    step([&] {
        db::Recordset& rows = rowsOf(m_data.Adodc1);
        rows.MoveLast();
        m_controls.DataGrid1.setRow(rows.AbsolutePosition() - 1);
    });
    return Stored::Yes;
}

void FrameProcessor::tellRefusedWeighing(const rt::RuntimeError& error) {
    if (m_storeRefusing)
        return;
    m_storeRefusing = true;
    // Shown from the event loop once the frame handler has returned: a box open inside the
    // handler would hold back every later frame of the link until the user answers it.
    const QString text = rt::errorText(error);
    QTimer::singleShot(0, &m_retry, [this, text] {
        step([&] { ui::MsgBox(text, ui::vbCritical, m_state.AppTitle); });
    });
}
