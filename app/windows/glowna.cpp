/*
 * Builds the main measuring window and routes its events. The constructor makes the controls, then
 * the helper objects that work on them, and connects the signals last. Helpers share the series
 * data, the statistics and m_link, so a change to one of these reaches several of them. Many
 * handlers just pass the event to a helper, and toolbar commands go through the menu items.
 * BindGrid ties the grid to a data control, and a change of grid row moves that control's
 * recordset with it.
 */
#include "app/windows/glowna.h"

#include "app/acquisition/descriptions.h"
#include "app/acquisition/error_handling.h"
#include "app/core/comm_control.h"
#include "app/series/print_command.h"
#include "app/windows/glowna_images.h"
#include "app/windows/program.h"
#include "platform/core/format_pattern.h"
#include "platform/core/ignoring_errors.h"
#include "platform/db/recordset.h"
#include "platform/db/recordset_model.h"
#include "platform/ui/check_box.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/frame.h"
#include "platform/ui/image_list.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/label.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/text_box.h"
#include "platform/ui/timer.h"
#include "platform/ui/toolbar.h"

#include <QDateTime>
#include <QPalette>

#include <map>

namespace {

// Formats a grid cell: dates and times and numbers by the column's pattern.
QString formatCell(const QVariant& value, const QString& pattern) {
    // A database null gives an empty cell; without this test it would fall to the default branch
    // and be formatted as 0.
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return FormatPattern(value.toDateTime(), pattern);
    case QMetaType::QDate:
        return FormatPattern(value.toDate().startOfDay(), pattern);
    case QMetaType::QTime:
        // A bare time has no date, so it is joined to 30 December 1899, day zero of automation
        // dates. FormatPattern then sees the same kind of value as for a full date and time.
        return FormatPattern(QDateTime(QDate(1899, 12, 30), value.toTime()), pattern);
    // Text passes through unchanged and its column's pattern is ignored.
    case QMetaType::QString:
        return value.toString();
    default:
        // Anything else is taken as a number: 12.5 in the mass column, with the pattern 0.00000,
        // gets five decimals. A value that cannot be converted counts as 0.
        return FormatPattern(value.toDouble(), pattern);
    }
}

} // namespace

// The order of the steps matters. Controls come first because the helpers are given dereferenced
// pointers to them, and the signals are connected last so that no handler runs before its helper
// exists.
Glowna::Glowna(Program& program)
    : Form(QStringLiteral("Glowna")), statistics(program.state, data, *this), m_program(program) {
    setCaption(QStringLiteral("Pomiar"));
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setClientSize(11910, 5670);
    setCentered(true);
    // Lets Form_KeyDown see F8 whichever control has the focus.
    setKeyPreview(true);
    // The design's texts fit their places at the size of the classic 8-point dialog font.
    QFont designFont = font();
    // 8 points at 96 dots per inch are 8 * 96 / 72 = 10.7, rounded to 11. A size in pixels does
    // not grow with the screen's resolution setting, while the controls keep their designed
    // places.
    designFont.setPixelSize(11);
    designFont.setStretch(QFont::SemiCondensed);
    setFont(designFont);

    createMenus();

    // The images must be in the list before the toolbar is built, since its buttons refer to them
    // by number and the connection button by name.
    ImageList1 = add<ui::ImageList>("ImageList1");
    AddGlownaImages(*ImageList1);
    createToolbar();

    // ChMin and txtMin, like the pair below, are handed both to m_limits, which handles their
    // events, and to m_frames, which uses them while processing frames.
    ChMin = add<ui::CheckBox>("ChMin", {7995, 495, 2850, 270},
                              QStringLiteral("Akceptuj pomiary nie mniejsze niz"));
    ChMin->setBoxAtRight(true);
    txtMin = add<ui::TextBox>("txtMin", {10905, 495, 1005, 270});
    txtMin->setText(QStringLiteral("0"));
    // The limit box starts hidden with the text "0", so it already holds a number when it is first
    // shown.
    txtMin->setHidden(true);
    ChMax = add<ui::CheckBox>("ChMax", {7995, 825, 2850, 270},
                              QStringLiteral("Akceptuj pomiary nie wieksze niz"));
    ChMax->setBoxAtRight(true);
    txtMax = add<ui::TextBox>("txtMax", {10905, 825, 1005, 270});
    txtMax->setText(QStringLiteral("0"));
    txtMax->setHidden(true);

    Frame1 = add<ui::Frame>("Frame1", {90, 450, 7740, 5175}, QStringLiteral("Tabela pomiarow:"));
    DataGrid1 = addIn<ui::DataGrid>(Frame1, "DataGrid1", {120, 240, 7545, 4815});
    // Widths that let all seven columns fit the grid, their captions, a date and a mass of the
    // series shown whole in every supplied language; the description takes the rest. Its own
    // width is the least it keeps: room for its caption, and little enough that all seven still
    // fit beside the vertical scroll bar and row numbers of up to six digits.
    DataGrid1->AddColumn(QStringLiteral("Lp"), QStringLiteral("Lp"), {}, 600);
    DataGrid1->AddColumn(QStringLiteral("Data"), QStringLiteral("Data"), {}, 1200);
    DataGrid1->AddColumn(QStringLiteral("Godzina"), QStringLiteral("Godzina"),
                         QStringLiteral("hh:mm:ss"), 960);
    DataGrid1->AddColumn(QStringLiteral("Timer"), QStringLiteral("Timer"), {}, 750);
    DataGrid1->AddColumn(QStringLiteral("Odczyt"), QStringLiteral("Masa"),
                         QStringLiteral("0.00000"), 1350);
    DataGrid1->AddColumn(QStringLiteral("Jm"), QStringLiteral("Jm"), {}, 630);
    // With this column the widths add up to 6570 of the grid's 7545, which leaves 975 for the
    // scroll bar and the row numbers. Widening one column means taking the same amount from
    // another or from that reserve.
    DataGrid1->AddColumn(QStringLiteral("Opis"), QStringLiteral("opis"), {}, 1080);
    DataGrid1->setFormatter(formatCell);

    // Has to run before the helpers are made, because m_frames is given *Check1, which is created
    // in there.
    createStatistics();

    CommonDialog1 = add<ui::CommonDialog>("CommonDialog1");
    // The three timers start switched off. Timer2 is shared by m_frames and m_automatic,
    // tmrEthernet goes to m_link, and tmrCiecze goes to m_frames.
    Timer2 = add<ui::Timer>("Timer2");
    Timer2->setInterval(500);
    Timer2->setEnabled(false);
    tmrEthernet = add<ui::Timer>("tmrEthernet");
    tmrEthernet->setInterval(5000);
    tmrEthernet->setEnabled(false);
    tmrCiecze = add<ui::Timer>("tmrCiecze");
    tmrCiecze->setInterval(100);
    tmrCiecze->setEnabled(false);

    // Made before m_automatic and m_continuous, because both are given *m_link and would otherwise
    // dereference an empty pointer.
    m_link =
        std::make_unique<LinkCommands>(program.state, MSComm1,
                                       LinkControls{*mnuStabilne, *mnustart, *mnuCiagla, *mnuodczyt,
                                                    *mnutara, *Toolbar1, *tmrEthernet},
                                       *this);
    m_frames = std::make_unique<FrameProcessor>(program.state, data, statistics, *this,
                                                FrameControls{*ChMax, *txtMax, *ChMin, *txtMin,
                                                              *Check1, *mnustart, *Toolbar1,
                                                              *Timer2, *tmrCiecze, *DataGrid1},
                                                *this);
    m_limits = std::make_unique<AcceptanceLimits>(program.state, *ChMax, *txtMax, *ChMin, *txtMin);
    // lTim2 and lTim2L are members of the window handed to this helper, so they must outlive it.
    m_automatic = std::make_unique<AutomaticWork>(
        program.state, data, *m_link, lTim2, lTim2L,
        AutomaticControls{*mnustart, *mnustop, *mnupauza, *mnuCiagla, *mnuStabilne, *mnuodczyt,
                          *Toolbar1, *Timer2},
        *this);
    m_continuous = std::make_unique<ContinuousTransmission>(
        program.state, data, statistics, program.pasek, *m_link, lastStable,
        TransmissionControls{*mnunowa, *mnuotworz, *mnuzapisz, *mnudrukuj, *mnuRaport, *mnuwykres,
                             *mnustart, *mnuCiagla, *mnuStabilne, *Toolbar1, *ChMin, *txtMin,
                             *ChMax, *txtMax},
        *this);
    // The bound grid moves its data control's current row with its own, so the description
    // editor works on the row the user picked.
    connect(DataGrid1, &ui::DataGrid::RowColChange, this, [this] {
        // No control is known until BindGrid has run, and a known control may still have no
        // recordset; in both cases the row change is ignored.
        db::Recordset* rows = m_gridControl != nullptr ? m_gridControl->recordset() : nullptr;
        // Grid rows count from 0 and recordset positions from 1, so grid row 4 becomes position 5.
        // A negative row means that none is selected. An error during the move is swallowed,
        // because the user has merely changed rows and should not see a failure for it.
        if (rows != nullptr && DataGrid1->Row() >= 0)
            rt::ignoringErrors([&] { rows->setAbsolutePosition(DataGrid1->Row() + 1); });
    });
    connectHandlers();
}

Glowna::~Glowna() = default;

// Creates the menu tree: an entry given no parent goes on the menu bar, and a caption of "-" makes
// a separator. A parent has to be created before its entries, since its pointer is passed to them.
void Glowna::createMenus() {
    mnuplik = addMenu("mnuplik", QStringLiteral("&Plik"));
    mnunowa = addMenu("mnunowa", QStringLiteral("&Nowa"), mnuplik, QKeySequence("Ctrl+N"));
    mnuotworz = addMenu("mnuotworz", QStringLiteral("&Otworz"), mnuplik, QKeySequence("Ctrl+O"));
    mnuzapisz = addMenu("mnuzapisz", QStringLiteral("&Zapisz"), mnuplik, QKeySequence("Ctrl+S"));
    mnudrukuj = addMenu("mnudrukuj", QStringLiteral("&Drukuj"), mnuplik, QKeySequence("Ctrl+P"));
    mnuseparator1 = addMenu("mnuseparator1", QStringLiteral("-"), mnuplik);
    mnuwyjscie = addMenu("mnuwyjscie", QStringLiteral("&Wyjscie"), mnuplik);

    mnupomiar = addMenu("mnupomiar", QStringLiteral("P&omiar"));
    mnustart = addMenu("mnustart", QStringLiteral("&Start - praca automatyczna"), mnupomiar);
    mnustop = addMenu("mnustop", QStringLiteral("S&top - praca automatyczna"), mnupomiar);
    // Stop and pause start disabled because no automatic work is running yet. The toolbar table
    // disables its "stop" and "pauza" buttons in the same way, and the two places have to agree.
    mnustop->setEnabled(false);
    mnupauza = addMenu("mnupauza", QStringLiteral("&Pauza - praca automatyczna"), mnupomiar);
    mnupauza->setEnabled(false);
    mnuseparator3 = addMenu("mnuseparator3", QStringLiteral("-"), mnupomiar);
    mnuodczyt = addMenu("mnuodczyt", QStringLiteral("&Odczytaj"), mnupomiar);
    mnutara = addMenu("mnutara", QStringLiteral("&Wytaruj"), mnupomiar);
    mnuCiagla = addMenu("mnuCiagla", QStringLiteral("&Transmisja ciagla"), mnupomiar);
    mnuStabilne = addMenu("mnuStabilne", QStringLiteral("O&dczyt danych niestabilnych"), mnupomiar);
    mnuseparator2 = addMenu({QStringLiteral("mnuseparator2"), 2}, QStringLiteral("-"), mnupomiar);
    mnuRaport = addMenu("mnuRaport", QStringLiteral("Pokaz &raport"), mnupomiar);
    mnuwykres = addMenu("mnuwykres", QStringLiteral("Pokaz wy&kres"), mnupomiar);

    mnuustawienia = addMenu("mnuustawienia", QStringLiteral("&Ustawienia"));
    mnuopcje = addMenu("mnuopcje", QStringLiteral("&Opcje"), mnuustawienia);
    mnucykl = addMenu("mnucykl", QStringLiteral("&Cykl"), mnuustawienia);
    mnuustwykres = addMenu("mnuustwykres", QStringLiteral("&Wykres"), mnuustawienia);

    Languuage = addMenu("Languuage", QStringLiteral("Language"));

    mnuGestosc = addMenu("mnuGestosc", QStringLiteral("&Gestosc"));
    // The whole density menu starts hidden, and its two entries with it.
    mnuGestosc->setVisible(false);
    mnuCialaStale = addMenu("mnuCialaStale", QStringLiteral("Ciala &stale"), mnuGestosc);
    mnuCiecze = addMenu("mnuCiecze", QStringLiteral("&Ciecze"), mnuGestosc);

    mnupomoc = addMenu("mnupomoc", QStringLiteral("Po&moc"));
}

// Builds the toolbar from a table, one row per button or gap, in the order shown from left to
// right.
void Glowna::createToolbar() {
    Toolbar1 = add<ui::Toolbar>("Toolbar1", {0, 0, 11910, 420});
    Toolbar1->setImageList(ImageList1);
    using ui::ButtonStyle;
    // The key is what Toolbar1_ButtonClick looks up, so renaming one here means renaming it there
    // too. The image is a number in ImageList1; rows without a numbered image hold 0.
    struct Button {
        const char* key;
        ButtonStyle style;
        int image;
        const char* toolTip;
        bool enabled;
    };
    static const Button kButtons[] = {
        {"", ButtonStyle::Separator, 0, "", true},
        {"nowa", ButtonStyle::Default, 1, "Nowa seria", true},
        {"otworz", ButtonStyle::Default, 2, "Otworz serie", true},
        {"zapisz", ButtonStyle::Default, 3, "Zapisz serie", true},
        {"", ButtonStyle::Separator, 0, "", true},
        {"drukuj", ButtonStyle::Default, 4, "Drukuj", true},
        {"", ButtonStyle::Separator, 0, "", true},
        {"raport", ButtonStyle::Default, 19, "Raport", true},
        {"", ButtonStyle::Separator, 0, "", true},
        {"wykres", ButtonStyle::Default, 10, "Pokaz wykres", true},
        {"", ButtonStyle::Separator, 0, "", true},
        {"start", ButtonStyle::Default, 5, "Start - praca automatyczna", true},
        {"stop", ButtonStyle::Default, 6, "Stop - praca automatyczna", false},
        {"pauza", ButtonStyle::Check, 7, "Pauza - praca automatyczna", false},
        {"", ButtonStyle::Separator, 0, "", true},
        {"opcje", ButtonStyle::Default, 11, "Opcje", true},
        {"cykl", ButtonStyle::Default, 12, "Ustawienia cyklu", true},
        {"wykresopcje", ButtonStyle::Default, 14, "Ustawienia wykresu", true},
        {"", ButtonStyle::Separator, 0, "", true},
        {"odczyt", ButtonStyle::Default, 8, "Odczyt z wagi", true},
        {"tara", ButtonStyle::Default, 9, "Tarowanie wagi", true},
        {"rozpocznij", ButtonStyle::Check, 21, "Klinij, aby rozpoczac transmisje ciagla.", true},
        {"stabilny", ButtonStyle::Check, 22, "Kliknij, aby pobrac dane niestabilne.", true},
        {"", ButtonStyle::Separator, 0, "", true},
        {"", ButtonStyle::Separator, 0, "", true},
        {"pomoc", ButtonStyle::Default, 17, "Pomoc", true},
        {"wyjscie", ButtonStyle::Default, 16, "Wyjscie", true},
        {"", ButtonStyle::Separator, 0, "", true},
        {"connection", ButtonStyle::Default, 0, "Connection State", true},
    };
    for (const Button& b : kButtons) {
        ui::ToolbarButton* button = Toolbar1->AddButton(QString::fromUtf8(b.key), b.style, b.image,
                                                        QString::fromUtf8(b.toolTip));
        // AddButton takes no enabled state, so it is set on the returned button. In this table
        // just "stop" and "pauza" start disabled.
        button->setEnabled(b.enabled);
    }
    // The connection button's image is chosen by name, so it can change with the state of the
    // link. The name "disconnected" must exist in ImageList1.
    Toolbar1->Buttons(QStringLiteral("connection"))->setImage(QStringLiteral("disconnected"));
}

// Fills the statistics frame with eleven rows of a caption and a value box. The three arrays below
// are parallel: position i gives the caption, the control name and the member that receives the
// label. Their order must also match statisticsLabel, which turns a StatisticsLabel into a
// position in the same sequence.
void Glowna::createStatistics() {
    Frame2 = add<ui::Frame>("Frame2", {7920, 1185, 3975, 4455});
    Check1 = addIn<ui::CheckBox>(Frame2, "Check1", {240, 120, 3495, 255},
                                 QStringLiteral("&Biezaca statystyka"));
    // Ticked before connectHandlers runs, so this first setting does not reach Check1_Click.
    Check1->setValue(1);
    static const char* const kCaptions[] = {
        "Ilosc pomiarow:",        "Wartosc minimalna:",  "Wartosc maksymalna:",
        "Wartosc srednia:",       "Odchylenie srednie:", "Odchylenie standardowe:",
        "Odchylenie kwadratowe:", "Wariancja:",          "Estymator wariancji:",
        "Estymator odchylenia:",  "Suma wazen:",
    };
    static const char* const kValueNames[] = {
        "lblLiczba",   "lblMin", "lblMax",  "lblSrednia", "lblOSrenie", "lblOStd",
        "lblOKwadrat", "lblWar", "lblEWar", "lblEOdch",   "lblSuma",
    };
    // Holds the addresses of the members, not their values, so the loop can store each new label
    // in its own member.
    ui::Label** values[] = {&lblLiczba,   &lblMin, &lblMax,  &lblSrednia, &lblOSrenie, &lblOStd,
                            &lblOKwadrat, &lblWar, &lblEWar, &lblEOdch,   &lblSuma};
    for (int i = 0; i < 11; ++i) {
        // Rows are 360 apart. The first is at 480 and the last at 480 + 360 * 10 = 4080; with a
        // height of 285 that one ends at 4365, just inside the frame's 4455. A twelfth row would
        // not fit.
        const int top = 480 + 360 * i;
        // Names count from 1 while i counts from 0, so the captions are called Label1 to Label11.
        // The caption ends at 240 + 1875 = 2115, which leaves a gap of 45 before the value box at
        // 2160.
        CaptionLabels[i] =
            addIn<ui::Label>(Frame2, ui::ControlName(QStringLiteral("Label%1").arg(i + 1)),
                             {240, top, 1875, 285}, QString::fromUtf8(kCaptions[i]));
        ui::Label* value = addIn<ui::Label>(
            Frame2, ui::ControlName(QString::fromUtf8(kValueNames[i])), {2160, top, 1575, 285});
        value->setSingleBorder(true);
        // Without automatic filling the background role set next would not be painted.
        value->setAutoFillBackground(true);
        value->setBackgroundRole(QPalette::Window);
        *values[i] = value;
    }
}

// Connects the controls to the handlers. It must run once only, because a second run would connect
// the signals again and each click would then be handled twice.
void Glowna::connectHandlers() {
    const std::pair<ui::MenuItem*, void (Glowna::*)()> menus[] = {
        {mnunowa, &Glowna::mnunowa_Click},           {mnuotworz, &Glowna::mnuotworz_Click},
        {mnuzapisz, &Glowna::mnuzapisz_Click},       {mnudrukuj, &Glowna::mnudrukuj_Click},
        {mnuwyjscie, &Glowna::mnuwyjscie_Click},     {mnustart, &Glowna::mnustart_Click},
        {mnustop, &Glowna::mnustop_Click},           {mnupauza, &Glowna::mnupauza_Click},
        {mnuodczyt, &Glowna::mnuodczyt_Click},       {mnutara, &Glowna::mnutara_Click},
        {mnuCiagla, &Glowna::mnuCiagla_Click},       {mnuStabilne, &Glowna::mnuStabilne_Click},
        {mnuRaport, &Glowna::mnuRaport_Click},       {mnuwykres, &Glowna::mnuwykres_Click},
        {mnuopcje, &Glowna::mnuopcje_Click},         {mnucykl, &Glowna::mnucykl_Click},
        {mnuustwykres, &Glowna::mnuustwykres_Click}, {Languuage, &Glowna::Languuage_Click},
        {mnuCiecze, &Glowna::mnuCiecze_Click},       {mnupomoc, &Glowna::mnupomoc_Click},
    };
    // The pairs have one handler type, so a single connect serves the whole table; a new menu
    // command needs just one more entry there.
    for (const auto& [item, handler] : menus)
        connect(item, &ui::MenuItem::Click, this, handler);
    connect(Toolbar1, &ui::Toolbar::ButtonClick, this, &Glowna::Toolbar1_ButtonClick);
    connect(Check1, &ui::CheckBox::Click, this, &Glowna::Check1_Click);
    connect(DataGrid1, &ui::DataGrid::Click, this, &Glowna::DataGrid1_Click);
    connect(DataGrid1, &ui::DataGrid::DblClick, this, &Glowna::DataGrid1_DblClick);
    connect(ChMax, &ui::CheckBox::Click, this, &Glowna::ChMax_Click);
    connect(ChMin, &ui::CheckBox::Click, this, &Glowna::ChMin_Click);
    connect(txtMax, &ui::TextBox::Validate, this, &Glowna::txtMax_Validate);
    connect(txtMin, &ui::TextBox::Validate, this, &Glowna::txtMin_Validate);
    connect(Timer2, &ui::Timer::Elapsed, this, &Glowna::Timer2_Timer);
    connect(tmrEthernet, &ui::Timer::Elapsed, this, &Glowna::tmrEthernet_Timer);
    connect(tmrCiecze, &ui::Timer::Elapsed, this, &Glowna::tmrCiecze_Timer);
}

// Turns a StatisticsLabel into its label by position. It is valid only after createStatistics,
// because the array copies the member pointers as they are at the call.
ui::Label* Glowna::statisticsLabel(StatisticsLabel label) const {
    const std::array<ui::Label*, 11> labels = {lblLiczba,  lblMin,   lblMax,      lblSrednia,
                                               lblOSrenie, lblOStd,  lblOKwadrat, lblWar,
                                               lblEWar,    lblEOdch, lblSuma};
    // at() throws for a value outside 0 to 10, where plain indexing would read past the array.
    return labels.at(static_cast<std::size_t>(label));
}

QString Glowna::caption(StatisticsLabel label) const {
    return statisticsLabel(label)->Caption();
}

// This overload with two arguments sets a figure in the statistics frame; the one with a single
// text sets the window's title.
void Glowna::setCaption(StatisticsLabel label, const QString& caption) {
    statisticsLabel(label)->setCaption(caption);
}

// Shows the rows of a data control in the grid. Binding the same control again keeps its model,
// while another control gets a new one. The control must stay alive while it is bound, because the
// row change handler reads its recordset through m_gridControl.
void Glowna::BindGrid(db::DataControl& control) {
    if (m_gridControl != &control) {
        // On the first call the pointer is expected to be null, and deleting null does nothing.
        // The window is the parent of the model, so the last one is deleted with the window.
        delete m_gridModel;
        m_gridModel = new db::RecordsetModel(&control, this);
        m_gridControl = &control;
    }
    // Done on every call, also when the model has not changed, and always before the grid is used
    // again after its old model was deleted.
    DataGrid1->setDataSource(m_gridModel);
}

void Glowna::RecordsetToSeria(db::Recordset*) {}

void Glowna::Form_Activate() {
    // The common controls need no initialisation on this platform.
}

void Glowna::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode == ui::vbKeyF8)
        PokazDebugForm();
}

void Glowna::Toolbar1_ButtonClick(ui::ToolbarButton* Button) {
    // Each button raises its menu item's Click, so both run the one routine.
    const std::map<QString, ui::MenuItem*> commands = {
        {QStringLiteral("nowa"), mnunowa},         {QStringLiteral("otworz"), mnuotworz},
        {QStringLiteral("zapisz"), mnuzapisz},     {QStringLiteral("drukuj"), mnudrukuj},
        {QStringLiteral("raport"), mnuRaport},     {QStringLiteral("wykres"), mnuwykres},
        {QStringLiteral("start"), mnustart},       {QStringLiteral("stop"), mnustop},
        {QStringLiteral("pauza"), mnupauza},       {QStringLiteral("opcje"), mnuopcje},
        {QStringLiteral("cykl"), mnucykl},         {QStringLiteral("wykresopcje"), mnuustwykres},
        {QStringLiteral("odczyt"), mnuodczyt},     {QStringLiteral("tara"), mnutara},
        {QStringLiteral("rozpocznij"), mnuCiagla}, {QStringLiteral("stabilny"), mnuStabilne},
        {QStringLiteral("pomoc"), mnupomoc},       {QStringLiteral("wyjscie"), mnuwyjscie},
    };
    // The connection button has no menu item, so it is dealt with before the lookup.
    if (Button->Key() == QLatin1String("connection")) {
        PrzelaczPolaczenie();
        return;
    }
    const auto command = commands.find(Button->Key());
    // Emitting the signal does not check whether the menu item is enabled. The toolbar button's
    // own enabled state is therefore what blocks a command here, and it has to follow that of the
    // menu item. A key missing from the table does nothing.
    if (command != commands.end())
        emit command->second->Click();
}

// Opens a closed link and closes an open one.
void Glowna::PrzelaczPolaczenie() {
    MSComm1->setCommOpen(!MSComm1->CommOpen());
    // The state is read again instead of being assumed, so an attempt to open that leaves the link
    // closed stops the timer just as closing does. The timer is not started here.
    if (!MSComm1->CommOpen())
        tmrEthernet->setEnabled(false);
}

void Glowna::Check1_Click() {
    // A figure that does not read back as a number (a format with text after the digits) must
    // not end the program from inside the box's event.
    endsSilentlyOnError([&] { statistics.Check1_Click(Check1->Value() == 1); });
}

void Glowna::DataGrid1_Click() {
    // Moves the focus out of the grid, so keys typed after a click go to the check box.
    Check1->setFocus();
}

// Commands and events that their own modules carry out.
void Glowna::mnuodczyt_Click() {
    m_link->mnuodczyt_Click();
}
void Glowna::mnutara_Click() {
    m_link->mnutara_Click();
}
void Glowna::mnuStabilne_Click() {
    m_link->mnuStabilne_Click();
}
void Glowna::Languuage_Click() {
    m_program.language->showModal();
}
// The leading :: selects the free function; without it the name would find this method, which
// takes no arguments. The row it works on is the one the row change handler last made current in
// the recordset.
void Glowna::DataGrid1_DblClick() {
    ::DataGrid1_DblClick(m_program.state, data.Adodc1);
}
void Glowna::ChMax_Click() {
    m_limits->ChMax_Click();
}
void Glowna::ChMin_Click() {
    m_limits->ChMin_Click();
}
// Cancel is passed on by reference, so the decision of m_limits gets back to the text box that
// raised the event.
void Glowna::txtMax_Validate(int& Cancel) {
    m_limits->txtMax_Validate(Cancel);
}
void Glowna::txtMin_Validate(int& Cancel) {
    m_limits->txtMin_Validate(Cancel);
}
// ClearFrameData is likewise a reference: what m_frames writes into it goes back to the caller.
void Glowna::MSComm1_OnComm(const QString& FrameData, int FramesCount, int BufferCount,
                            bool& ClearFrameData) {
    m_frames->MSComm1_OnComm(FrameData, FramesCount, BufferCount, ClearFrameData);
}
void Glowna::MSComm1_ErrorComm(int Number, const QString& Description, int Source) {
    m_link->MSComm1_ErrorComm(Number, Description, Source);
}
void Glowna::MSComm1_CommIsOpen(bool State) {
    m_link->MSComm1_CommIsOpen(State);
}
void Glowna::OutputDataAndDebug(const QString& txt) {
    m_link->OutputDataAndDebug(txt);
}
void Glowna::OdpytajWage() {
    m_link->OdpytajWage();
}
void Glowna::DebugText(const QString& message, const QString& direction) {
    // ifLoaded keeps logging from loading the log window. While that window is not loaded,
    // messages are dropped and do not appear when it is opened later.
    if (DebugForm* log = m_program.debugForm.ifLoaded())
        log->DebugText(message, direction);
}
void Glowna::tmrEthernet_Timer() {
    m_link->tmrEthernet_Timer();
}
void Glowna::PokazDebugForm() {
    // Uses the window directly, without ifLoaded, because here it is meant to appear even when it
    // was not loaded before.
    m_program.debugForm->Show();
}
