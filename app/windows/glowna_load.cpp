// The main window's load: translation, the live store and its data controls, the grid, and the
// link to the balance configured from the settings file and opened.
#include "app/windows/glowna.h"

#include "app/acquisition/cycle_settings.h"
#include "app/core/comm_control.h"
#include "app/core/compaction.h"
#include "app/core/form_translation.h"
#include "app/core/help_file.h"
#include "app/core/language.h"
#include "app/core/live_store.h"
#include "app/core/message_table.h"
#include "app/core/program_settings.h"
#include "app/series/chart_settings.h"
#include "app/windows/program.h"
#include "app/windows/version.h"
#include "platform/core/line_end.h"
#include "platform/core/locale_number.h"
#include "platform/core/runtime_error.h"
#include "platform/db/jet_error.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/mouse_pointer.h"
#include "platform/ui/toolbar.h"

#include <QDir>

void Glowna::Form_Load() {
    ProgramState& state = m_program.state;
    using modOpisyDodatkowe::LangString;

    modOpisyDodatkowe::TranslateForm(state, *this);
    DataGrid1->setToolTip(state.Komunikaty[32]);
    // The control belongs to the frmCustom window. The handlers are connected long before the link
    // is opened below, so its first events already reach this window.
    MSComm1 = m_program.custom->Comm1;
    connect(MSComm1, &CommControl::OnComm, this, &Glowna::MSComm1_OnComm);
    connect(MSComm1, &CommControl::ErrorComm, this, &Glowna::MSComm1_ErrorComm);
    connect(MSComm1, &CommControl::CommIsOpen, this, &Glowna::MSComm1_CommIsOpen);
    Seria = std::make_unique<cSeria>();
    ui::ToolbarButton* stabilny = Toolbar1->Buttons(QStringLiteral("stabilny"));
    stabilny->setToolTipText(
        LangString(state, QStringLiteral("D4"), QStringLiteral("TB_23"), stabilny->ToolTipText()));
    ui::ToolbarButton* rozpocznij = Toolbar1->Buttons(QStringLiteral("rozpocznij"));
    rozpocznij->setToolTipText(LangString(state, QStringLiteral("D4"), QStringLiteral("TB_22"),
                                          rozpocznij->ToolTipText()));

    // Must come before the compaction, the first step here that works on the store: another copy
    // may have it in use.
    endIfFolderInUse();
    ui::setMousePointer(ui::vbArrowHourglass);
    // Compaction needs the store free, so it runs before the data controls and the data
    // environment connect to it.
    Module1::KompaktujBaze(state, state.ProgramFolder,
                           state.ProgramFolder + QStringLiteral("/dane.mdb"));
    ui::setMousePointer(ui::vbDefault);
    m_program.HelpFile = HelpFilePath(state);
    state.Wartosci = OneBasedVector<double>(std::vector<double>{0.0});
    Form::setCaption(QStringLiteral("Teralis Pondero v.%1.%2.%3")
                         .arg(kVersionMajor)
                         .arg(kVersionMinor)
                         .arg(kVersionRevision));
    // A clean end leaves the store empty: weighings in it are a series the last run never ended,
    // unless that run marked them as a series that had ended. A store another program holds
    // now is emptied once it is free.
    const bool interrupted = !Module1::HoldsEndedSeries(state.ProgramFolder) &&
                             Module1::HoldsWeighings(state.ProgramFolder);
    // An interrupted series is left alone here and handed to the series commands once the data
    // controls have loaded it.
    if (!interrupted) {
        try {
            Module1::EmptyEndedSeries(state, state.ProgramFolder);
        } catch (const rt::RuntimeError& error) {
            // Only a locked store is tolerated. Another error leaves the load.
            if (!db::isLocked(error))
                throw;
        }
    }

    const QString connection = Module1::LiveConnectionText(state.ProgramFolder);
    const std::pair<db::DataControl*, QString> sources[] = {
        {&data.Adodc1, QStringLiteral("select * from pomiary;")},
        {&data.Adodc2, QStringLiteral("SELECT Max(masa) AS maksimum,") +
                           QStringLiteral(" Min(masa) AS minimum, StDev(masa) AS odchylenie,") +
                           QStringLiteral(" Avg(masa) AS srednia , Sum(masa) AS suma ,count(*) "
                                          "as ilosc ") +
                           QStringLiteral("FROM pomiary;")},
        {&data.Adodc3, ChartSettings::chartRowsQuery(state)},
        {&data.Adodc4, QStringLiteral("cykl")},
    };
    // Connection and source must be set before Refresh, which loads the rows with them. The store
    // has been emptied or found interrupted by now, so the controls start from its settled
    // contents.
    for (const auto& [control, source] : sources) {
        control->setConnectionString(connection);
        control->setRecordSource(source);
        control->Refresh();
    }
    if (interrupted)
        series().keepInterruptedSeries();
    if (state.StoreToEmpty)
        storeWaitingWhenFree();
    // Reads the cycle rows through Adodc4, so it has to follow the refresh above.
    CycleSettings::LoadFirstCycleWindow(state, data.Adodc4);
    BindGrid(data.Adodc1);
    state.MasaFormat = ReadSetting(state, SettingKeys::kMasaFormat);
    // The grid is bound first, so that its columns exist. The field name is compared with its
    // case: only a column bound to "Masa" gets the format.
    for (int i = 0; i < DataGrid1->ColumnCount(); ++i)
        if (DataGrid1->Column(i).dataField == QLatin1String("Masa"))
            DataGrid1->setColumnFormat(i, state.MasaFormat);
    m_program.dataEnvironment.Open(connection);

    // A setting that does not convert is named in the message: its file, key and value.
    QString where;
    // Reads one setting and applies it. If that fails, the place of the setting is noted and the
    // error passed on to the handler below. An error raised outside this helper, such as one from
    // opening the link, leaves the text empty, and the message then names no setting.
    const auto fromSetting = [&](const SettingKey& key, const auto& apply) {
        const QString value = ReadSetting(state, key);
        try {
            apply(value);
        } catch (const rt::RuntimeError&) {
            where = kCrLf + SettingLocation(state, key, value);
            throw;
        }
    };
    // The speed, ports, host and kind of link all have to be in the control before it is opened.
    try {
        fromSetting(SettingKeys::kSpeed, [&](const QString& value) {
            MSComm1->setSerialBaudRate(LocaleNumber::toLong(value));
        });
        fromSetting(SettingKeys::kComm, [&](const QString& value) {
            MSComm1->setSerialPort(LocaleNumber::toInteger(value));
        });
        fromSetting(SettingKeys::kHostIP,
                    [&](const QString& value) { MSComm1->setNetRemoteHost(value); });
        fromSetting(SettingKeys::kHostPort, [&](const QString& value) {
            MSComm1->setNetRemotePort(LocaleNumber::toLong(value));
        });
        fromSetting(SettingKeys::kType,
                    [&](const QString& value) { MSComm1->setCommSource(value); });
        MSComm1->setCommOpen(true);
        // A link can stay closed without raising an error; the user then gets the options before
        // the load goes on.
        if (!MSComm1->CommOpen())
            PokazOpcje();
        lTim2 = CycleSettings::PeriodTicks(
            CycleSettings::read(state, QString::fromUtf16(CycleSettings::kTimerKey)));
        // The numbers are those of the picture table in glowna_images.cpp: 13 is the green cycle,
        // 12 the blue one.
        Toolbar1->Buttons(QStringLiteral("cykl"))
            ->setImage(CycleSettings::CycleWorkOn(state) ? 13 : 12);
    } catch (const rt::RuntimeError& error) {
        // A value that is not a number gives a type mismatch, which gets the program's own
        // translated message. Other errors are shown with their own text.
        if (error.number() == rt::kTypeMismatch)
            ui::MsgBox(state.Komunikaty[1] + where, ui::vbInformation, state.Komunikaty[46]);
        else
            ui::MsgBox(rt::errorText(error) + where, ui::vbOKOnly);
        // The window is not visible yet, so Form_Unload returns at once and asks none of its
        // closing questions.
        unload();
        Program::End(1);
    }
}

// One program folder serves one running copy: a copy started while another runs on the folder
// changes nothing in it and ends, naming the folder. Other programs reading or writing the store
// beside us do not count.
void Glowna::endIfFolderInUse() {
    const ProgramState& state = m_program.state;
    // Program holds the lock, not this window, so it does not depend on the window's life.
    if (m_program.folderLock.take(state.ProgramFolder))
        return;
    ui::MsgBox(state.Komunikaty[message::kFolderInUse] + kCrLf +
                   QDir::toNativeSeparators(state.ProgramFolder),
               ui::vbCritical, state.Komunikaty[message::kErrorTitle]);
    // The load does not check for a refusal after this call, so it relies on Program::End not
    // coming back.
    unload();
    Program::End(1);
}
