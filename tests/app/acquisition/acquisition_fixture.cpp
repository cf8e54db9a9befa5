/*
 * Builds the surroundings the acquisition tests run in: a form with the controls, a temporary
 * program folder with a copy of the database, and a fixed clock and locale. The form hands its
 * controls to the routines in bundles, so the routines and the tests act on the same objects. The
 * fixture's constructor prepares folder, state and data controls in that order, since each later
 * step uses the earlier ones. Clock and locale are process-wide overrides, which the destructor
 * takes back.
 */
#include "tests/app/acquisition/acquisition_fixture.h"

#include "app/core/live_store.h"

#include "platform/core/clock.h"
#include "platform/core/user_locale.h"
#include "platform/db/recordset.h"
#include "platform/profile/app_setting.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <stdexcept>

namespace test {

MainControlsForm::MainControlsForm() : Form("Glowna") {
    ImageList1 = add<ui::ImageList>("ImageList1");
    // The icons are empty because just the numbering matters: buttons name their picture by
    // number, counted from 1. Pictures 24 and 25 also carry a text, which lets a test tell the two
    // connection states apart; the "connection" button starts on 24, disconnected.
    for (int picture = 1; picture <= 25; ++picture)
        ImageList1->Add(QIcon(), picture == 24   ? QStringLiteral("disconnected")
                                 : picture == 25 ? QStringLiteral("connected")
                                                 : QString());
    Toolbar1 = add<ui::Toolbar>("Toolbar1");
    Toolbar1->setImageList(ImageList1);
    Toolbar1->AddButton("start", ui::ButtonStyle::Default, 5);
    Toolbar1->AddButton("pauza", ui::ButtonStyle::Check, 7);
    Toolbar1->AddButton("odczyt", ui::ButtonStyle::Default, 8);
    Toolbar1->AddButton("tara", ui::ButtonStyle::Default, 9);
    Toolbar1->AddButton("rozpocznij", ui::ButtonStyle::Check, 21);
    Toolbar1->AddButton("stabilny", ui::ButtonStyle::Check, 22,
                        "Kliknij, aby pobrac dane niestabilne.");
    Toolbar1->AddButton("connection", ui::ButtonStyle::Default, 24, "Connection State");
    for (const char* key : {"nowa", "otworz", "zapisz", "drukuj", "raport", "wykres", "stop"})
        Toolbar1->AddButton(key);
    // Stop and pause start disabled, as do their menu items below: this is the idle state before
    // automatic work.
    Toolbar1->Buttons("stop")->setEnabled(false);
    Toolbar1->Buttons("pauza")->setEnabled(false);
    ChMin = add<ui::CheckBox>("ChMin", {7995, 495, 2850, 270}, "Akceptuj pomiary nie mniejsze niz");
    txtMin = add<ui::TextBox>("txtMin", {10905, 495, 1005, 270});
    ChMax = add<ui::CheckBox>("ChMax", {7995, 825, 2850, 270}, "Akceptuj pomiary nie wieksze niz");
    txtMax = add<ui::TextBox>("txtMax", {10905, 825, 1005, 270});
    for (ui::TextBox* box : {txtMin, txtMax}) {
        box->setText("0");
        box->setHidden(true);
    }
    DataGrid1 = add<ui::DataGrid>("DataGrid1", {120, 690, 7545, 4815});
    Check1 = add<ui::CheckBox>("Check1", {}, "&Biezaca statystyka");
    Check1->setValue(1);
    Timer2 = add<ui::Timer>("Timer2");
    tmrEthernet = add<ui::Timer>("tmrEthernet");
    tmrCiecze = add<ui::Timer>("tmrCiecze");
    // No timer runs at first, so nothing ticks until a routine enables one.
    for (ui::Timer* timer : {Timer2, tmrEthernet, tmrCiecze})
        timer->setEnabled(false);
    mnuplik = addMenu("mnuplik", "&Plik");
    mnunowa = addMenu("mnunowa", "&Nowa", mnuplik);
    mnuotworz = addMenu("mnuotworz", "&Otworz", mnuplik);
    mnuzapisz = addMenu("mnuzapisz", "&Zapisz", mnuplik);
    mnudrukuj = addMenu("mnudrukuj", "&Drukuj", mnuplik);
    mnupomiar = addMenu("mnupomiar", "P&omiar");
    mnustart = addMenu("mnustart", "&Start - praca automatyczna", mnupomiar);
    mnustop = addMenu("mnustop", "S&top - praca automatyczna", mnupomiar);
    mnustop->setEnabled(false);
    mnupauza = addMenu("mnupauza", "&Pauza - praca automatyczna", mnupomiar);
    mnupauza->setEnabled(false);
    mnuodczyt = addMenu("mnuodczyt", "&Odczytaj", mnupomiar);
    mnutara = addMenu("mnutara", "&Wytaruj", mnupomiar);
    mnuCiagla = addMenu("mnuCiagla", "&Transmisja ciagla", mnupomiar);
    mnuStabilne = addMenu("mnuStabilne", "O&dczyt danych niestabilnych", mnupomiar);
    mnuRaport = addMenu("mnuRaport", "Pokaz &raport", mnupomiar);
    mnuwykres = addMenu("mnuwykres", "Pokaz wy&kres", mnupomiar);
}

// The bundles are filled by position. Here the upper limit's controls come before the lower one's,
// while transmissionControls has them the other way round; both pairs have the same types, so a
// swap would compile unnoticed.
FrameControls MainControlsForm::frameControls() {
    return {*ChMax,    *txtMax,   *ChMin,  *txtMin,    *Check1,
            *mnustart, *Toolbar1, *Timer2, *tmrCiecze, *DataGrid1};
}

AutomaticControls MainControlsForm::automaticControls() {
    return {*mnustart, *mnustop, *mnupauza, *mnuCiagla, *mnuStabilne, *mnuodczyt, *Toolbar1, *Timer2};
}

TransmissionControls MainControlsForm::transmissionControls() {
    return {*mnunowa,   *mnuotworz, *mnuzapisz,   *mnudrukuj, *mnuRaport, *mnuwykres, *mnustart,
            *mnuCiagla, *mnuStabilne, *Toolbar1,  *ChMin,     *txtMin,    *ChMax,     *txtMax};
}

LinkControls MainControlsForm::linkControls() {
    return {*mnuStabilne, *mnustart, *mnuCiagla, *mnuodczyt, *mnutara, *Toolbar1, *tmrEthernet};
}

// The members, statistics and rowsModel among them, already exist when this body runs, but the
// data controls they use get their connection and record source only here.
AcquisitionFixture::AcquisitionFixture() {
    const QString built = qEnvironmentVariable("POMIAR_STORE_TEMPLATE");
    // The copy gives each fixture a database of its own to write to. It fails when the variable is
    // unset or names no file, and throwing here comes before the process-wide overrides, which the
    // destructor would not undo after a failed construction.
    if (!QFile::copy(built, folder.filePath("dane.mdb")))
        throw std::runtime_error("no built dane.mdb in the program folder");
    rt::setUserLocale(QLocale::c());
    clock = QDateTime(QDate(2026, 3, 14), QTime(10, 0, 0));
    // The function reads the member each time it is called, so setClock takes effect at the next
    // reading of the time.
    rt::setWallClockForTests([this] { return clock; });

    state.ProgramFolder = folder.path();
    QDir(folder.path()).mkdir("Language");
    state.PlikJezykowy = "Test.lag";
    // Each fixture keeps its per-user settings apart from the other tests'.
    state.AppTitle = "Test [" + QUuid::createUuid().toString(QUuid::WithoutBraces) + "]";
    state.NrWagi = "1";
    state.MasaFormat = "#0.0000";
    state.Wartosci.resize(1);
    state.Komunikaty[25] = "Zakonczono prace cyklu.";
    state.Komunikaty[31] = "Opcjonalnie: wprowadz opis do wazenia";
    state.Komunikaty[48] = "Dodawanie opisu do wazenia";
    state.Komunikaty[49] = "Zapisz pomiary";

    const QString live = Module1::LiveConnectionText(folder.path());
    for (db::DataControl* control : {&data.Adodc1, &data.Adodc2, &data.Adodc3, &data.Adodc4})
        control->setConnectionString(live);
    data.Adodc1.setRecordSource("select * from pomiary;");
    // Without a GROUP BY this gives one row even for an empty table: ilosc is then 0 and the other
    // columns are null.
    data.Adodc2.setRecordSource("SELECT Max(masa) AS maksimum, Min(masa) AS minimum,"
                                " StDev(masa) AS odchylenie, Avg(masa) AS srednia,"
                                " Sum(masa) AS suma, count(*) as ilosc FROM pomiary;");
    data.Adodc3.setRecordSource("select * from pomiary;");
    data.Adodc4.setRecordSource("cykl");
    // Refresh comes after both the connection and the record source are set, since it opens the
    // one through the other.
    for (db::DataControl* control : {&data.Adodc1, &data.Adodc2, &data.Adodc3, &data.Adodc4})
        control->Refresh();
    form.DataGrid1->setDataSource(&rowsModel);
}

// The clock function captures this fixture, so it must be removed before the fixture is gone;
// otherwise the next reading of the time would use a dead object.
AcquisitionFixture::~AcquisitionFixture() {
    rt::setWallClockForTests({});
    rt::resetUserLocale();
}

void AcquisitionFixture::setClock(const QDateTime& now) {
    clock = now;
}

// Opens a recordset of its own instead of using Adodc1, so edits still pending in the data
// controls do not pass for stored rows. An empty table gives an empty vector.
std::vector<StoredRow> AcquisitionFixture::storedRows() const {
    db::Recordset rows;
    rows.Open("pomiary", Module1::LiveConnectionText(folder.path()));
    std::vector<StoredRow> result;
    for (; rows.RecordCount() > 0 && !rows.Eof(); rows.MoveNext())
        result.push_back({rows.Fields("Lp").toInt(), rows.Fields("data").toDateTime(),
                          rows.Fields("Godzina").toDateTime(), rows.Fields("Timer").toInt(),
                          rows.Fields("Masa").toDouble(), rows.Fields("Jm").toString(),
                          rows.Fields("LpTekst").toString(), rows.Fields("Nr_wagi").toString(),
                          rows.Fields("status"), rows.Fields("Opis").toString()});
    return result;
}

QString AcquisitionFixture::errorLog() const {
    return QString::fromLatin1(folder.read("Error1.log"));
}

// Needs at least one window, because front() is read after the loop. Rows are appended, so a
// second call adds to the windows already there. With {0, 10} and {20, 30} the current range
// becomes 0 to 10.
void AcquisitionFixture::startCycleWork(const std::vector<std::pair<int, int>>& windows) {
    db::Recordset& cykl = *data.Adodc4.recordset();
    for (const auto& [start, stop] : windows) {
        cykl.AddNew();
        cykl.setField("start", start);
        cykl.setField("Stop", stop);
        cykl.Update();
    }
    // Reloads the table so that the control sees the new rows, then stands on the first one, in
    // step with the range set below.
    data.Adodc4.Refresh();
    data.Adodc4.recordset()->MoveFirst();
    state.CyklZakres(1) = windows.front().first;
    state.CyklZakres(2) = windows.front().second;
    AppSetting::save(state.AppTitle, "Setup\\Cykl", "Cykl", "1");
    // Start is left disabled here; a test that wants to click it in cycle work enables it first.
    form.mnustart->setEnabled(false);
}

} // namespace test
