/*
 * Builds the fixed layout of a weighing report: the constructor adds the bands in printing order,
 * and one helper per band fills it with labels, text boxes, lines and frames at hard-coded
 * positions. Those helpers go through label, textBox and figure, which share place for the name,
 * kind and rectangle. Text boxes carry field names that tie them to the recordset attached at the
 * end, while labels hold fixed text or, for the statistics, wait for a value. No row is read here.
 */
#include "app/series/raport1.h"

#include "app/series/data_environment.h"

namespace {

using report::Alignment;
using report::Control;
using report::ControlKind;
using report::ReportFont;
using report::Section;
using report::SectionKind;

// Default font of label. textBox sets no font, so a change here reaches the labels but not the
// figures in the rows.
constexpr ReportFont kRegular{8.25, false};
constexpr ReportFont kBold{8.25, true};
constexpr ReportFont kHeading{9.75, true};
constexpr ReportFont kTitle{21.75, true};

// The last two numbers are sizes, not the right and bottom edges, and the braces at each call rely
// on this order.
struct Place {
    int left, top, width, height;
};

// Callers set the remaining properties through the returned reference, so it has to be the control
// held by the band and not the local one, which is moved from here.
Control& place(Section& band, const char* name, ControlKind kind, Place place) {
    Control control;
    control.name = QString::fromLatin1(name);
    control.kind = kind;
    control.left = place.left;
    control.top = place.top;
    control.width = place.width;
    control.height = place.height;
    return band.add(std::move(control));
}

void label(Section& band, const char* name, Place where, const QString& caption,
           Alignment alignment = Alignment::Left, ReportFont font = kRegular, bool opaque = false) {
    Control& control = place(band, name, ControlKind::Label, where);
    control.caption = caption;
    control.alignment = alignment;
    control.font = font;
    control.opaque = opaque;
}

// The field is bound by its text, so a column renamed in the source is not caught when this
// compiles. To reach canGrow a caller has to pass a format too.
void textBox(Section& band, const char* name, Place where, const char* field, Alignment alignment,
             const char* format = "", bool canGrow = false) {
    Control& control = place(band, name, ControlKind::TextBox, where);
    control.dataField = QString::fromLatin1(field);
    control.dataFormat = QString::fromLatin1(format);
    control.alignment = alignment;
    control.canGrow = canGrow;
}

void figure(Section& band, const char* name, ControlKind kind, Place where) {
    place(band, name, kind, where);
}

void addReportHeader(Section& band) {
    figure(band, "Shape1", ControlKind::Shape, {165, 1005, 6780, 1965});
    label(band, "Label11", {0, 75, 9270, 540}, QStringLiteral("Raport z wazen"), Alignment::Center,
          kTitle);
    // Opaque: it sits on the frame's top edge and hides it.
    label(band, "Label12", {750, 870, 1725, 240}, QStringLiteral("Statystyka wazen"),
          Alignment::Left, kHeading, true);
    // Line4, Label38 and Line5 make one rule broken by a heading: line from 0 to 850, words from
    // 850 to 1700, line from 1701 to 1701 + 9071 = 10772, the report width. The label's middle,
    // 3260 + 283 / 2, falls on the lines' 3402.
    figure(band, "Line4", ControlKind::Line, {0, 3402, 850, 0});
    label(band, "Label38", {850, 3260, 850, 283}, QStringLiteral("Pomiary"), Alignment::Center,
          kHeading, true);
    figure(band, "Line5", ControlKind::Line, {1701, 3402, 9071, 0});

    // Eleven statistics: a caption and a value filled at print time, in two columns.
    struct Statistic {
        // Control names, as is value below; the words printed are in text.
        const char* caption;
        // Goes through fromLatin1, so a letter outside Latin-1, such as "ż", would come out wrong.
        const char* text;
        const char* value;
        bool right;
        int top;
    };
    // The numbers in a pair need not be adjacent: Label19 goes with Label21 and Label20 with
    // Label22. Whatever fills a value has to use the exact name.
    static const Statistic kStatistics[] = {
        {"Label13", "Ilosc pomiarow:", "Label14", false, 1185},
        {"Label15", "Wartosc minimalna:", "Label16", false, 1500},
        {"Label17", "Wartosc maksymalna:", "Label18", false, 1800},
        {"Label19", "Wartosc srednia:", "Label21", false, 2100},
        {"Label20", "Odchylenie srednie:", "Label22", false, 2400},
        {"Label34", "Suma wazen:", "Label35", false, 2700},
        {"Label23", "Odchylenie standardowe:", "Label24", true, 1185},
        {"Label25", "Odchylenie kwadratowe:", "Label26", true, 1500},
        {"Label27", "Wariancja:", "Label28", true, 1800},
        {"Label29", "Estymator wariancji:", "Label31", true, 2100},
        {"Label30", "Estymator odchylenia:", "Label32", true, 2400},
    };
    for (const Statistic& s : kStatistics) {
        // The right-hand values end at 5805 + 1080 = 6885, inside the frame's edge at 165 + 6780 =
        // 6945; the lowest row ends at 2700 + 240 = 2940, above its bottom at 2970. A further row
        // needs a taller frame.
        label(band, s.caption,
              s.right ? Place{3795, s.top, 1980, 240} : Place{300, s.top, 1860, 240},
              QString::fromLatin1(s.text));
        label(band, s.value, {s.right ? 5805 : 2235, s.top, 1080, 240}, QString(),
              Alignment::Center);
    }
}

// The headings stand over the boxes of addDetail, so a column moved in one has to be moved in the
// other.
void addPageHeader(Section& band) {
    label(band, "Label1", {0, 0, 425, 283}, QStringLiteral("Lp"), Alignment::Left, kBold);
    label(band, "Label36", {425, 0, 850, 283}, QStringLiteral("Data"), Alignment::Center, kBold);
    label(band, "Label2", {1275, 0, 850, 283}, QStringLiteral("Godzina"), Alignment::Center, kBold);
    label(band, "Label3", {2125, 0, 567, 283}, QStringLiteral("Timer"), Alignment::Center, kBold);
    label(band, "Label4", {2693, 0, 855, 285}, QStringLiteral("Masa"), Alignment::Right, kBold);
    label(band, "Label5", {3685, 0, 435, 285}, QStringLiteral("Jm"), Alignment::Left, kBold);
    label(band, "Label39", {4110, 0, 850, 283}, QStringLiteral("Opis"), Alignment::Left, kBold);
    // Same place and height as Line2 in the detail band; at 284 in bands 285 high, the pieces join
    // down the page into a divider between the halves.
    figure(band, "Line1", ControlKind::Line, {5101, 0, 1, 284});
    label(band, "Label6", {5244, 0, 428, 285}, QStringLiteral("Lp"), Alignment::Left, kBold);
    label(band, "Label37", {5668, 0, 850, 283}, QStringLiteral("Data"), Alignment::Center, kBold);
    label(band, "Label7", {6519, 0, 850, 283}, QStringLiteral("Godzina"), Alignment::Center, kBold);
    label(band, "Label8", {7369, 0, 567, 283}, QStringLiteral("Timer"), Alignment::Center, kBold);
    label(band, "Label9", {7937, 0, 990, 285}, QStringLiteral("Masa"), Alignment::Right, kBold);
    label(band, "Label10", {9071, 0, 435, 285}, QStringLiteral("Jm"), Alignment::Left, kBold);
    label(band, "Label40", {9638, 0, 1133, 283}, QStringLiteral("Opis"), Alignment::Center, kBold);
}

// One record fills both halves: fields ending in 1 go left of the divider, those ending in 2 go
// right.
void addDetail(Section& band) {
    textBox(band, "txtLp1", {0, 0, 425, 283}, "Lp1", Alignment::Left);
    textBox(band, "Text1", {425, 0, 850, 283}, "data1", Alignment::Center, "yyyy-MM-dd");
    textBox(band, "txtGodzina1", {1275, 0, 850, 283}, "Godzina1", Alignment::Center, "hh:mm:ss");
    textBox(band, "txtTimer1", {2125, 0, 567, 283}, "Timer1", Alignment::Center);
    textBox(band, "txtMasa1", {2550, 0, 992, 283}, "Masa1", Alignment::Right);
    textBox(band, "txtJm1", {3684, 0, 283, 283}, "Jm1", Alignment::Center);
    // The box ends at 4110 + 991 = 5101, right at the divider, so a long description has to grow
    // downwards.
    textBox(band, "Text3", {4110, 0, 991, 283}, "Opis1", Alignment::Left, "", true);
    figure(band, "Line2", ControlKind::Line, {5101, 0, 1, 284});
    textBox(band, "txtLp2", {5244, 0, 425, 283}, "Lp2", Alignment::Left);
    textBox(band, "Text2", {5669, 0, 848, 285}, "data2", Alignment::Center, "yyyy-MM-dd");
    textBox(band, "txtGodzina2", {6518, 0, 850, 283}, "Godzina2", Alignment::Center, "hh:mm:ss");
    textBox(band, "txtTimer2", {7369, 0, 567, 283}, "Timer2", Alignment::Center);
    textBox(band, "txtMasa2", {7795, 0, 1140, 285}, "Masa2", Alignment::Right);
    textBox(band, "txtJm2", {9070, 0, 426, 283}, "Jm2", Alignment::Center);
    textBox(band, "Text4", {9638, 0, 1133, 283}, "Opis2", Alignment::Left, "", true);
}

} // namespace

// The report is given the address of a recordset inside environment, which therefore has to
// outlive its use by the report.
Raport1::Raport1(DataEnvironment1& environment) : DataReport(QStringLiteral("Raport1")) {
    setCaption(QStringLiteral("Raport z ważeń"));
    setReportWidth(10772);
    setPreviewPlace({60, 345, 15240, 11115});
    addReportHeader(addSection(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 3630));
    addPageHeader(addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"), 285));
    addDetail(addSection(SectionKind::Detail, QStringLiteral("Command2_Detail"), 285));
    // Letter case tells the two page placeholders apart: the second of five pages reads "2 z 5".
    label(addSection(SectionKind::PageFooter, QStringLiteral("PageFooter"), 390), "Label33",
          {3120, 105, 1965, 240}, QStringLiteral("%p z %P"), Alignment::Center);
    addSection(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 216);
    setDataSource(&environment.rsCommand2);
}
