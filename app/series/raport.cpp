#include "app/series/raport.h"

#include "app/core/data_controls.h"
#include "app/core/error_box.h"
#include "app/core/form_translation.h"
#include "app/core/program_state.h"
#include "app/series/chart_host.h"
#include "app/series/report_cleanup.h"
#include "app/series/print_failure.h"
#include "app/series/stored_report.h"
#include "platform/core/ansi_text.h"
#include "platform/core/clock.h"
#include "platform/core/whole_file.h"
#include "platform/db/recordset.h"
#include "platform/shell/shell.h"
#include "platform/ui/command_button.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flat_button.h"
#include "platform/ui/label.h"
#include "platform/ui/mouse_pointer.h"
#include "platform/ui/msgbox_style.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/print_document.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/twips.h"

#include <QFontMetrics>
#include <QSaveFile>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// Hexadecimal 806: overwrite prompt, path must exist, read-only box hidden.
constexpr int kSaveFlags =
    ui::cdlOFNOverwritePrompt | ui::cdlOFNPathMustExist | ui::cdlOFNHideReadOnly;

// Writes the text byte for byte in the ANSI code page, replacing the file whole; tells whether
// the whole text is in the file. A file that cannot be written keeps what it held.
bool writeTextFile(const QString& path, const QString& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = ansi::fromUnicode(text);
    return file.write(bytes) == bytes.size() && rt::CommitWhole(file);
}

} // namespace

Raport::Raport(ProgramState& state, DataControls& data, ChartHost& host)
    : Form(QStringLiteral("Raport")), m_state(state), m_data(data), m_host(host) {
    setCaption(QStringLiteral("Raport"));
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setClientSize(6840, 4605);
    setCentered(true);

    Picture1 = add<ui::PictureBox>("Picture1", {30, 30, 6795, 3945});
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblRaport = addIn<ui::Label>(Picture1, "lblRaport", {0, 0, 6465, 255});
    // Courier New with the Central European characters: the text is Unicode here, so any
    // fixed-pitch face shows them.
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSizeF(9.75);
    courier.setStyleHint(QFont::TypeWriter);
    lblRaport->setFont(courier);
    lblRaport->setUseMnemonic(false);
    lblRaport->setGrowsWithText(true);
    VScroll1 = addIn<ui::ScrollBar>(Picture1, "VScroll1", {6480, 0, 255, 3885});
    // A click on an arrow moves one line of the report, a click beside the thumb one panel.
    VScroll1->setSmallChange(ui::pixelsToTwips(QFontMetrics(courier).lineSpacing()));
    VScroll1->setLargeChange(3945);
    VScroll1->setMax(0);

    cmdSaveAs = add<ui::FlatButton>("cmdSaveAs", {120, 4080, 1665, 375},
                                    QStringLiteral("Zapisz jako..."));
    QFont sansSerif(QStringLiteral("MS Sans Serif"));
    sansSerif.setPointSizeF(8.25);
    sansSerif.setStyleHint(QFont::SansSerif);
    cmdSaveAs->setFont(sansSerif);
    Command1 = add<ui::CommandButton>("Command1", {1860, 4080, 1665, 375},
                                      QStringLiteral("&Zapisz raport"));
    Command3 = add<ui::CommandButton>("Command3", {3615, 4080, 1530, 375},
                                      QStringLiteral("&Drukuj raport"));
    Command2 = add<ui::CommandButton>("Command2", {5235, 4080, 1530, 375},
                                      QStringLiteral("&Wyjscie"));
    CommonDialog1 = add<ui::CommonDialog>("CommonDialog1");
    connectHandlers();
}

void Raport::connectHandlers() {
    connect(lblRaport, &ui::Label::Change, this, &Raport::lblRaport_Change);
    connect(VScroll1, &ui::ScrollBar::Change, this, &Raport::VScroll1_Change);
    // Dragging the thumb moves the text with it.
    connect(VScroll1, &ui::ScrollBar::Scroll, this, &Raport::VScroll1_Change);
    connect(cmdSaveAs, &ui::FlatButton::Click, this, &Raport::cmdSaveAs_Click);
    connect(Command1, &ui::CommandButton::Click, this, &Raport::Command1_Click);
    connect(Command2, &ui::CommandButton::Click, this, &Raport::Command2_Click);
    connect(Command3, &ui::CommandButton::Click, this, &Raport::Command3_Click);
}

void Raport::Form_Load() {
    modOpisyDodatkowe::TranslateForm(m_state, *this);
    m_state.RaportOtwarty = true;
    // A database without the table (or one that cannot be read) shows why, and the window
    // opens with an empty report.
    showingErrors([&] {
        const std::optional<QString> stored =
            StoredReport::read(m_data.Adodc1.ConnectionString());
        if (stored.has_value()) {
            Command1->setEnabled(false);
            lblRaport->setCaption(*stored);
        }
    });
}

void Raport::Form_Unload(int& /*Cancel*/) {
    m_state.RaportOtwarty = false;
}

void Raport::AppendToReport(const QString& frame) {
    lblRaport->setCaption(lblRaport->Caption() + frame);
}

void Raport::lblRaport_Change() {
    const QString text = lblRaport->Caption();
    if (text.isEmpty())
        return;
    const QString clean = CleanReport(text, rt::Now());
    // Writing the clean text back is a change again, whose pass finds nothing more to do.
    if (clean != text)
        lblRaport->setCaption(clean);
    UpdateScroll();
}

void Raport::UpdateScroll() {
    const double difference =
        ui::pixelsToTwips(lblRaport->height()) - ui::pixelsToTwips(Picture1->height());
    const double maximum = std::nearbyint(difference);
    // The range is a 16-bit value: a difference beyond it keeps the range there was. A report
    // shorter than the panel has nothing to scroll.
    if (maximum < std::numeric_limits<std::int16_t>::min() ||
        maximum > std::numeric_limits<std::int16_t>::max())
        return;
    VScroll1->setMax(std::max(static_cast<int>(maximum), 0));
}

void Raport::VScroll1_Change() {
    lblRaport->move(0, -ui::twipsToPixels(VScroll1->Value()));
}

void Raport::Command1_Click() {
    if (lblRaport->Caption().isEmpty())
        return;
    const db::Recordset* rows = m_data.Adodc1.recordset();
    if (rows == nullptr || rows->RecordCount() == 0) {
        ui::MsgBox(m_state.Komunikaty[30], ui::vbOKOnly, m_state.Komunikaty[45]);
        return;
    }
    showingErrors([&] {
        StoredReport::store(m_data.Adodc1.ConnectionString(), lblRaport->Caption());
        Command1->setEnabled(false);
        if (m_state.WykresOtwarty)
            m_host.RaportDoWykresu();
    });
}

void Raport::Command2_Click() {
    unload();
}

void Raport::Command3_Click() {
    if (lblRaport->Caption().isEmpty())
        return;
    ui::setMousePointer(ui::vbArrowHourglass);
    try {
        ui::Printer printer(Caption());
        printer.setCurrentX(1440);
        printer.setCurrentY(1440);
        printer.setFontName(QStringLiteral("courier"));
        printer.setFontSize(10);
        ui::setMousePointer(ui::vbDefault);
        printer.Print(lblRaport->Caption());
        printer.EndDoc();
    } catch (const rt::RuntimeError& error) {
        ui::setMousePointer(ui::vbDefault);
        ShowPrintFailure(m_state, error, 15);
    }
}

void Raport::cmdSaveAs_Click() {
    const QString text = lblRaport->Caption();
    if (text.isEmpty())
        return;
    CommonDialog1->Filter = QStringLiteral("Text file (*.txt)|*.txt");
    CommonDialog1->FileName = QString();
    CommonDialog1->Flags = kSaveFlags;
    CommonDialog1->InitDir = m_state.ProgramFolder;
    CommonDialog1->DialogTitle = m_state.Komunikaty[23];
    CommonDialog1->FilterIndex = 1;
    if (!CommonDialog1->ShowSave() || CommonDialog1->FileName.isEmpty())
        return;
    if (writeTextFile(CommonDialog1->FileName, text))
        shell::OpenTextViewer(CommonDialog1->FileName);
}
