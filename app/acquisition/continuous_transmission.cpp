#include "app/acquisition/continuous_transmission.h"

#include "app/acquisition/blanks.h"
#include "app/acquisition/link_commands.h"
#include "app/acquisition/number_checks.h"
#include "app/acquisition/waiting_weighings.h"
#include "app/core/data_controls.h"
#include "app/core/language.h"
#include "app/core/live_store.h"
#include "app/core/message_table.h"
#include "app/core/pasek.h"
#include "app/core/program_state.h"
#include "app/core/series_statistics.h"

#include "platform/core/clock.h"
#include "platform/core/ignoring_errors.h"
#include "platform/core/leading_number.h"
#include "platform/core/line_end.h"
#include "platform/core/locale_number.h"
#include "platform/core/matches_like.h"
#include "platform/core/pump_messages.h"
#include "platform/core/runtime_error.h"
#include "platform/core/timestamp.h"
#include "platform/db/field_type.h"
#include "platform/db/jet_error.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/ui/check_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/mouse_pointer.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/text_box.h"
#include "platform/ui/toolbar.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int kSpeedError = 20;
constexpr int kModeOnImage = 23;
constexpr int kModeOffImage = 21;
constexpr std::int16_t kLastFramesWaitMs = 200;

// The progress bar takes no range of one value or less, so fewer than two frames fail here.
struct TooFewFrames {};

struct Weighing {
    double mass;
    QString unit;
};

// Whether the frame holds one of the balance's acknowledgements "C0", "C1", "S0" and "S1"
// anywhere, found in one pass.
bool holdsAcknowledgement(QStringView frame) {
    for (qsizetype i = 0; i + 1 < frame.size(); ++i) {
        if ((frame[i] == u'C' || frame[i] == u'S') &&
            (frame[i + 1] == u'0' || frame[i + 1] == u'1'))
            return true;
    }
    return false;
}

// The weighing of one buffered frame, read by position: the sign in column 1, the magnitude in
// columns 4 to 18 of the text cleaned of "SI" and "?", the unit in its last four. Nothing for
// the balance's acknowledgements, its error replies and empty lines.
std::optional<Weighing> weighingOf(QStringView frame) {
    if (holdsAcknowledgement(frame))
        return std::nullopt;
    const QString s = frame.toString().remove(QStringLiteral("SI")).remove(u'?');
    double mass = LeadingNumber(s.mid(3, 15));
    if (frame.startsWith(u'-'))
        mass = -mass;
    const QString unit = trimBlanks(s.right(4));
    if (unit == u"ES" || s.isEmpty() || MatchesLike(s, QStringLiteral("*ES*")))
        return std::nullopt;
    return Weighing{mass, unit};
}

db::Recordset& rowsOf(db::DataControl& control) {
    db::Recordset* rows = control.recordset();
    if (rows == nullptr)
        rt::raise(rt::kObjectNotSet);
    return *rows;
}

// A buffer cut at every CR LF: with n entries the list ends with an empty one at index n.
QList<QStringView> entriesOf(const QString& buffer) {
    return QStringView(buffer).split(QStringView(u"\r\n"));
}

QStringView entry(const QList<QStringView>& list, qsizetype i) {
    if (i >= list.size())
        rt::raise(rt::kSubscriptOutOfRange);
    return list[i];
}

// A date or time text as the store reads it, into its time stamp. Frames come many to a second
// and the date seldom changes, so a text like the one before is not read again.
class StampTexts {
public:
    double stamp(QStringView text) {
        if (text != m_text) {
            m_text = text.toString();
            m_stamp = db::toStored(m_text, db::dbDate).toDouble();
        }
        return m_stamp;
    }

private:
    QString m_text;
    double m_stamp = 0;
};

} // namespace

namespace Module1 {

void Czekaj(std::int16_t ms) {
    const long long start = rt::TickCountMs();
    long long elapsed = 0;
    while (elapsed < ms) {
        elapsed = rt::TickCountMs() - start;
        PumpMessages();
        rt::yieldBriefly();
    }
}

} // namespace Module1

ContinuousTransmission::ContinuousTransmission(ProgramState& state, DataControls& data,
                                               SeriesStatistics& statistics,
                                               ui::FormRef<Pasek>& pasek, LinkCommands& link,
                                               bool& lastStable, TransmissionControls controls,
                                               AcquisitionWindow& window)
    : m_state(state), m_data(data), m_statistics(statistics), m_pasek(pasek), m_link(link),
      m_lastStable(lastStable), m_controls(controls), m_window(window) {}

void ContinuousTransmission::mnuCiagla_Click() {
    if (m_ending)
        return;
    if (m_controls.mnuCiagla.Checked())
        end();
    else
        start();
}

void ContinuousTransmission::start() {
    WylaczPolecenia();
    m_controls.mnuCiagla.setChecked(true);
    showMode(true);
    m_lastStable = m_controls.mnuStabilne.Checked();
    if (!m_controls.mnuStabilne.Checked())
        m_link.mnuStabilne_Click();
    m_window.ShowFilm();
    m_state.TransmisjaCiagla = true;
    if (m_state.CzasStartu == 0) {
        const QDateTime now = rt::Now();
        m_state.CzasStartu = rt::ToTimeStamp(QDateTime(
            now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())));
    }
    m_link.OutputDataAndDebug(QStringLiteral("C1") + kCrLf);
}

void ContinuousTransmission::end() {
    m_ending = true;
    const struct Ended {
        bool& ending;
        ~Ended() { ending = false; }
    } ended{m_ending};
    // Whatever fails on the way, the mode ends and the buffers are imported.
    rt::ignoringErrors([&] { m_link.OutputDataAndDebug(QStringLiteral("C0") + kCrLf); });
    rt::ignoringErrors([&] { m_window.UnloadFilm(); });
    WlaczPolecenia();
    showMode(false);
    if (m_controls.mnuStabilne.Checked() != m_lastStable)
        m_link.mnuStabilne_Click();
    m_window.RepaintWindow();
    if (!m_state.BuforRamek.isEmpty()) {
        Module1::Czekaj(kLastFramesWaitMs);
        DodajPomiary();
    }
    m_state.TransmisjaCiagla = false;
    m_controls.mnuCiagla.setChecked(false);
    if (m_state.FramesWaitForStore)
        m_window.storeWaitingWhenFree();
}

void ContinuousTransmission::WylaczPolecenia() {
    enableCommands(false);
}

void ContinuousTransmission::WlaczPolecenia() {
    enableCommands(true);
}

void ContinuousTransmission::enableCommands(bool on) {
    for (ui::MenuItem* item :
         {&m_controls.mnunowa, &m_controls.mnuotworz, &m_controls.mnuzapisz, &m_controls.mnudrukuj,
          &m_controls.mnuRaport, &m_controls.mnuwykres, &m_controls.mnustart})
        item->setEnabled(on);
    for (const char* key : {"nowa", "otworz", "zapisz", "drukuj", "raport", "wykres", "start"})
        m_controls.Toolbar1.Buttons(QString::fromLatin1(key))->setEnabled(on);
}

void ContinuousTransmission::showMode(bool on) {
    ui::ToolbarButton* rozpocznij = m_controls.Toolbar1.Buttons(QStringLiteral("rozpocznij"));
    rozpocznij->setValue(on ? 1 : 0);
    // The tool tip being replaced is the default, so a language file without the key learns
    // the text shown now.
    rozpocznij->setToolTipText(modOpisyDodatkowe::LangString(
        m_state, QStringLiteral("D4"), on ? QStringLiteral("TB_22x") : QStringLiteral("TB_22"),
        rozpocznij->ToolTipText()));
    rozpocznij->setImage(on ? kModeOnImage : kModeOffImage);
}

void ContinuousTransmission::DodajPomiary() {
    const QScopedValueRollback importing(m_importing, true);
    ui::setMousePointer(ui::vbArrowHourglass);
    try {
        Pasek& pasek = m_pasek.get();
        m_window.RepaintWindow();
        // The lists point into copies of the buffers: frames that arrive while the import pumps
        // messages extend the buffers, never these texts.
        const QString frameText = m_state.BuforRamek;
        const QString dateText = m_state.BuforDat;
        const QString timeText = m_state.BuforCzasow;
        const QList<QStringView> frames = entriesOf(frameText);
        const QList<QStringView> dates = entriesOf(dateText);
        const QList<QStringView> times = entriesOf(timeText);
        if (!m_state.BuforRamek.isEmpty()) {
            pasek.setCaption(QStringLiteral("Dodawanie do bazy danych"));
            if (frames.size() - 1 < 2)
                throw TooFewFrames{};
            pasek.ProgressBar1->setMax(static_cast<int>(frames.size() - 2));
            pasek.ProgressBar1->setValue(0);
            pasek.Show();
            pasek.repaint();
            m_controls.Toolbar1.repaint();
            importFrames(frames, dates, times);
            // Only what was imported leaves the buffers, which the frames only ever extend:
            // frames that came while the import pumped messages stay for the next import.
            m_state.BuforRamek.remove(0, frameText.size());
            m_state.BuforDat.remove(0, dateText.size());
            m_state.BuforCzasow.remove(0, timeText.size());
            m_state.FramesImported = 0;
            m_state.FramesWaitForStore = false;
            for (db::DataControl* control : {&m_data.Adodc1, &m_data.Adodc2, &m_data.Adodc3})
                control->Refresh();
            db::Recordset& rows = rowsOf(m_data.Adodc1);
            if (rows.RecordCount() > 1) {
                m_statistics.ObliczStatystyki();
                rows.MoveLast();
            }
        }
    } catch (const TooFewFrames&) {
        ui::MsgBox(m_state.Komunikaty[kSpeedError], ui::vbOKOnly,
                   m_state.Komunikaty[message::kErrorTitle]);
    } catch (const rt::RuntimeError& error) {
        if (db::isLocked(error))
            waitForStore(error);
        else
            ui::MsgBox(QStringLiteral("Error %1 (%2) in procedure DodajPomiary of Module Module1")
                           .arg(error.number())
                           .arg(error.description()),
                       ui::vbOKOnly);
    }
    m_pasek.unload();
    ui::setMousePointer(ui::vbDefault);
}

// The frames stay buffered for the store to take once free; the user learns which weighings
// wait, once for each import he asked for.
void ContinuousTransmission::waitForStore(const rt::RuntimeError& error) {
    m_state.FramesWaitForStore = true;
    if (m_retrying)
        return;
    tellWeighingsWait(m_state, waitingFrames(), error);
}

bool ContinuousTransmission::importWaitingFrames() {
    if (!m_state.FramesWaitForStore)
        return true;
    // While the mode runs, or an import is on its way, the frames go with that import.
    if (m_state.TransmisjaCiagla || m_importing)
        return false;
    // The progress window shows only for an import the store can take now.
    db::Recordset* rows = m_data.Adodc1.recordset();
    if (rows == nullptr || !rows->isOpen() || !db::WritableNow(rows->file()))
        return false;
    const QScopedValueRollback retrying(m_retrying, true);
    DodajPomiary();
    return !m_state.FramesWaitForStore;
}

QStringList ContinuousTransmission::waitingFrames() const {
    const QList<QStringView> frames = entriesOf(m_state.BuforRamek);
    const QList<QStringView> times = entriesOf(m_state.BuforCzasow);
    QStringList names;
    for (qsizetype i = m_state.FramesImported; i + 1 < frames.size() && i < times.size(); ++i) {
        const std::optional<Weighing> weighing = weighingOf(frames[i]);
        if (weighing && !refusedByLimits(weighing->mass))
            names << weighingName(times[i].toString(), weighing->mass, weighing->unit);
    }
    return names;
}

void ContinuousTransmission::importFrames(const QList<QStringView>& frames,
                                          const QList<QStringView>& dates,
                                          const QList<QStringView>& times) {
    // The rows of a series that ended while another program held the store go first.
    if (!Module1::ReadyForNewRows(m_state, m_data))
        db::raiseJet(db::JetFailure::Locked);
    db::Recordset& rows = rowsOf(m_data.Adodc1);
    int lp = 1;
    if (rows.RecordCount() > 0) {
        rows.MoveLast();
        lp = rows.Fields(QStringLiteral("Lp")).toInt() + 1;
    }
    ui::ProgressBar& bar = *m_pasek->ProgressBar1;
    StampTexts dateTexts;
    StampTexts timeTexts;
    // The fields are looked up once for the whole import, not on every row.
    const auto field = [&rows](const char* name) {
        return rows.fieldIndex(QString::fromLatin1(name));
    };
    const int lpField = field("Lp");
    const int dataField = field("data");
    const int godzinaField = field("Godzina");
    const int masaField = field("Masa");
    const int jmField = field("Jm");
    const int lpTekstField = field("LpTekst");
    const int nrWagiField = field("Nr_wagi");
    const int timerField = field("Timer");
    const QVariant nrWagi = m_state.NrWagi;
    const auto writeFrame = [&](qsizetype i) {
        const std::optional<Weighing> weighing = weighingOf(frames[i]);
        if (!weighing || refusedByLimits(weighing->mass))
            return;
        const double day = dateTexts.stamp(entry(dates, i));
        const double timeOfDay = timeTexts.stamp(entry(times, i));
        const double seconds = std::floor((day + timeOfDay - m_state.CzasStartu) * 86400.0 + 0.5);
        rows.AddNew();
        rows.setField(lpField, lp);
        rows.setField(dataField, day);
        rows.setField(godzinaField, timeOfDay);
        rows.setField(masaField, weighing->mass);
        rows.setField(jmField, weighing->unit);
        rows.setField(lpTekstField, QString::number(i + 1));
        rows.setField(nrWagiField, nrWagi);
        // A receive time before the series start (the clock set back) counts as 0.
        rows.setField(timerField, LocaleNumber::toLong(std::max(seconds, 0.0)));
        rows.Update();
        ++lp;
        bar.setValue(static_cast<int>(i));
        const int count = rows.RecordCount();
        m_state.Wartosci.resize(count);
        m_state.Wartosci(count) = weighing->mass;
    };
    // One commit for the whole import; rows written before a failure are kept. When the
    // commit itself fails, nothing of this import was written.
    const qsizetype first = m_state.FramesImported;
    db::Transaction transaction(rows.file());
    const auto commit = [&] {
        try {
            transaction.Commit();
        } catch (const rt::RuntimeError&) {
            m_state.FramesImported = first;
            throw;
        }
    };
    const qsizetype n = frames.size() - 1;
    MessagePacer pacer;
    for (qsizetype i = m_state.FramesImported; i < n; ++i, m_state.FramesImported = i) {
        if (pacer.due())
            pacer.pump();
        // A frame whose row the table refused was reported and is not tried again: it would
        // otherwise stop every later import at the same place. One that another program's hold
        // on the store kept out is tried again with the frames after it.
        try {
            writeFrame(i);
        } catch (const rt::RuntimeError& error) {
            // The refused row is dropped whole; a later move must not store what it had.
            rows.CancelUpdate();
            if (!db::isLocked(error))
                m_state.FramesImported = i + 1;
            commit();
            throw;
        }
    }
    commit();
}

bool ContinuousTransmission::refusedByLimits(double mass) const {
    const auto minimumOn = static_cast<std::int16_t>(m_controls.ChMin.Value());
    const auto maximumOn = static_cast<std::int16_t>(m_controls.ChMax.Value());
    // A limit whose box is off refuses no mass, so with both off the mass is not made a text.
    if (minimumOn == 0 && maximumOn == 0)
        return false;
    const QString value = INI::NormalizeNumber(LocaleNumber::toText(mass));
    return INI::CheckLimit(minimumOn, value, m_controls.txtMin.Text(), QStringLiteral("<")) ||
           INI::CheckLimit(maximumOn, value, m_controls.txtMax.Text(), QStringLiteral(">"));
}
