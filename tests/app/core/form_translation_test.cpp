/*
 * Checks the translation of windows and reports from a language file. A window or report picks a
 * section, each design text serves as the key of its translation, and a key that is absent is
 * added with the design text as its value, so running the translation both reads and fills the
 * file. The tests compare the complete file text as well as the captions left on the controls,
 * which fixes the order of new entries too. Small windows and a small report, built in code, stand
 * for the real ones.
 */
#include "app/core/form_translation.h"

#include "app/core/program_state.h"

#include "platform/core/runtime_error.h"
#include "platform/report/data_report.h"
#include "platform/ui/captioned.h"
#include "platform/ui/command_button.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/label.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/text_box.h"
#include "platform/ui/toolbar.h"

#include "tests/app/core/test_program.h"
#include "tests/app/core/test_window.h"

#include <gtest/gtest.h>

namespace {

using modOpisyDodatkowe::TranslateForm;

// A control whose caption cannot be set, as an outside control may refuse it.
class StubbornControl : public QObject, public ui::Captioned {
public:
    // Reads normally and fails on writing, so the tests can show that one refusal does not stop
    // the translation of the controls after it.
    explicit StubbornControl(QObject* parent) : QObject(parent) {}
    QString Caption() const override { return QStringLiteral("Uparty"); }
    void setCaption(const QString&) override { rt::raise(rt::kInvalidPropertyValue); }
};

// A main window in small: menus with separators, captioned and uncaptioned controls, a grid and
// a toolbar.
struct MainWindow {
    // The order of these calls matters: new entries are expected in the file in the order in which
    // the controls are added. The refusing control sits between the menus and the rest, so that
    // controls on both sides of it are checked.
    MainWindow() {
        auto* plik = window.addMenu("mnuplik", QStringLiteral("&Plik"));
        window.addMenu("mnunowa", QStringLiteral("&Nowa"), plik);
        window.addMenu("mnusep1", QStringLiteral("-"), plik);
        window.addMenu("mnuotworz", QStringLiteral("&Otworz"), plik);
        window.addMenu("mnusep2", QStringLiteral("-"), plik);
        window.add<StubbornControl>("Uparty1");
        window.add<ui::Label>("Label1", {}, QStringLiteral("Masa:"));
        window.add<ui::Label>("Label2");
        window.add<ui::TextBox>("txtMax");
        window.add<ui::CommandButton>("Command1", {}, QStringLiteral("&Nowa"));
        grid = window.add<ui::DataGrid>("DataGrid1");
        // Captions and data fields differ on purpose. The second column has a field but no
        // caption, which shows that the field name is not used as a key.
        grid->AddColumn(QStringLiteral("Lp"), QStringLiteral("LpTekst"));
        grid->AddColumn({}, QStringLiteral("Timer"));
        grid->AddColumn(QStringLiteral("Masa"), QStringLiteral("Masa"));
        toolbar = window.add<ui::Toolbar>("Toolbar1");
        // Four button styles are mixed, and the separator and the placeholder carry tool tips that
        // must be left alone.
        toolbar->AddButton(QStringLiteral("nowa"), ui::ButtonStyle::Default, 1,
                           QStringLiteral("Nowa seria"));
        toolbar->AddButton(QStringLiteral("s1"), ui::ButtonStyle::Separator, 0,
                           QStringLiteral("separator"));
        toolbar->AddButton(QStringLiteral("stabilny"), ui::ButtonStyle::Check, 2,
                           QStringLiteral("Odczyt stabilny"));
        toolbar->AddButton(QStringLiteral("miejsce"), ui::ButtonStyle::Placeholder, 0,
                           QStringLiteral("miejsce"));
        toolbar->AddButton(QStringLiteral("pusty"), ui::ButtonStyle::Default, 3);
        window.setCaption(QStringLiteral("Teralis Pondero"));
    }

    // The name must belong to a control that has a caption; for others the cast gives null and the
    // call is undefined.
    QString caption(const char* name) const {
        return dynamic_cast<ui::Captioned*>(window.findControl(QString::fromLatin1(name)))
            ->Caption();
    }

    test::TestWindow window{QStringLiteral("Glowna")};
    ui::DataGrid* grid;
    ui::Toolbar* toolbar;
};

TEST(TranslateForm, AFreshFileReceivesCaptionControlsColumnsAndToolTipsInOrder) {
    test::TestProgram program;
    MainWindow main;
    TranslateForm(program.state, main.window);
    // The window caption is stored under the fixed key x, the others under their own text. &Nowa
    // appears once although a menu and a button share it, and so does the dash of the two
    // separators. Empty captions, the column without a caption and the tool tips of the separator
    // and placeholder buttons leave no entry.
    EXPECT_EQ(program.languageFile(), "[D4]\r\n"
                                      "x=Teralis Pondero\r\n"
                                      "&Plik=&Plik\r\n"
                                      "&Nowa=&Nowa\r\n"
                                      "-=-\r\n"
                                      "&Otworz=&Otworz\r\n"
                                      "Uparty=Uparty\r\n"
                                      "Masa:=Masa:\r\n"
                                      "Lp=Lp\r\n"
                                      "Masa=Masa\r\n"
                                      "Nowa seria=Nowa seria\r\n"
                                      "Odczyt stabilny=Odczyt stabilny\r\n");
    // The entry for this control was written to the file all the same, while its caption stays as
    // it was.
    EXPECT_EQ(main.caption("Uparty1"), u"Uparty");
}

TEST(TranslateForm, TranslatedTextsReplaceTheDesignTextsAndSharedCaptionsShareAKey) {
    test::TestProgram program;
    // The entries for &Otworz, Lp and Nowa seria are left out, so those texts must stay as
    // designed. The two entries with the value never would show up on the toolbar if separators or
    // placeholders were translated.
    program.writeLanguageFile("[D4]\r\n"
                              "x=Scales\r\n"
                              "&Plik=&File\r\n"
                              "&Nowa=&New\r\n"
                              "-=-\r\n"
                              "Uparty=Stubborn\r\n"
                              "Masa:=Mass:\r\n"
                              "Masa=Mass\r\n"
                              "separator=never\r\n"
                              "miejsce=never\r\n"
                              "Odczyt stabilny=Stable reading\r\n");
    MainWindow main;
    TranslateForm(program.state, main.window);

    EXPECT_EQ(main.window.Caption(), u"Scales");
    EXPECT_EQ(main.caption("mnuplik"), u"&File");
    EXPECT_EQ(main.caption("mnunowa"), u"&New");
    // The button has no entry of its own; it gets the same translation as the menu item with the
    // same design text.
    EXPECT_EQ(main.caption("Command1"), u"&New");
    EXPECT_EQ(main.caption("mnusep1"), u"-");
    // The dash is what marks a separator, so translating it to itself has to keep the item a
    // separator.
    EXPECT_TRUE(main.window.find<ui::MenuItem>(QStringLiteral("mnusep2"))->isSeparator());
    EXPECT_EQ(main.caption("mnuotworz"), u"&Otworz");
    EXPECT_EQ(main.caption("Uparty1"), u"Uparty");
    EXPECT_EQ(main.caption("Label1"), u"Mass:");
    EXPECT_EQ(main.caption("Label2"), u"");
    EXPECT_EQ(main.grid->Column(0).caption, u"Lp");
    EXPECT_EQ(main.grid->Column(1).caption, u"");
    EXPECT_EQ(main.grid->Column(2).caption, u"Mass");
    // Buttons are counted from one, whereas the grid columns above are counted from zero.
    EXPECT_EQ(main.toolbar->Buttons(1)->ToolTipText(), u"Nowa seria");
    EXPECT_EQ(main.toolbar->Buttons(2)->ToolTipText(), u"separator");
    EXPECT_EQ(main.toolbar->Buttons(3)->ToolTipText(), u"Stable reading");
    EXPECT_EQ(main.toolbar->Buttons(4)->ToolTipText(), u"miejsce");
    EXPECT_EQ(main.toolbar->Buttons(5)->ToolTipText(), u"");
}

TEST(TranslateForm, TheCycleWindowTranslatesItsGridFromItsOwnSection) {
    test::TestProgram program;
    // Just one key is present at first. Start is matched by the column's caption, not by its field
    // start.
    program.writeLanguageFile("[D1]\r\nStart=Beginn\r\n");
    test::TestWindow cykl(QStringLiteral("Cykl"));
    cykl.setCaption(QStringLiteral("Cykl"));
    auto* grid = cykl.add<ui::DataGrid>("DataGrid1");
    grid->AddColumn(QStringLiteral("Start"), QStringLiteral("start"));
    grid->AddColumn(QStringLiteral("Stop"), QStringLiteral("Stop"));
    TranslateForm(program.state, cykl);
    EXPECT_EQ(grid->Column(0).caption, u"Beginn");
    // Missing keys are appended behind the existing entry, the window caption before the column,
    // and the existing translation is kept.
    EXPECT_EQ(program.languageFile(), "[D1]\r\nStart=Beginn\r\nx=Cykl\r\nStop=Stop\r\n");
}

TEST(TranslateForm, WindowsOutsideTheTableStayAsDesigned) {
    // The last two names differ from Glowna and Pasek in the table by letter case alone, so the
    // lookup has to be case-sensitive.
    for (const char* name : {"DebugForm", "frmAbout", "frmWagosuszarka", "glowna", "PASEK"}) {
        test::TestProgram program;
        test::TestWindow window{QString::fromLatin1(name)};
        window.setCaption(QStringLiteral("Okno"));
        window.add<ui::Label>("Label1", {}, QStringLiteral("Tekst"));
        TranslateForm(program.state, window);
        EXPECT_EQ(window.Caption(), u"Okno");
        // A window without a section must not even cause the language file to be created.
        EXPECT_FALSE(program.exists(QStringLiteral("Language/Test.lag"))) << name;
    }
}

struct SectionCase {
    const char* window;
    const char* section;
};

TEST(TranslateForm, EachWindowOfTheTableHasItsSection) {
    // Sections are tied to names and not to positions on a screen or in a menu, so renaming a
    // window cuts it off from its translations.
    const std::vector<SectionCase> cases = {
        {"Cykl", "D1"},           {"Film", "D2"},         {"frmObjetoscNurnika", "D3"},
        {"Glowna", "D4"},         {"Nowy", "D5"},         {"Opcje", "D6"},
        {"Pasek", "D7"},          {"Raport", "D8"},       {"Startowa", "D9"},
        {"Wykres", "D10"},        {"Wykresopcje", "D11"}, {"Zakonczenie", "D12"},
        {"frmCommSelect", "D13"}, {"frmLanguage", "D14"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modOpisyDodatkowe::WindowSection(QString::fromLatin1(c.window)),
                  QString::fromLatin1(c.section));
}

// A report in small: two labels sharing a caption, an empty label, a text box and a line.
std::unique_ptr<report::DataReport> smallReport() {
    auto report = std::make_unique<report::DataReport>(QStringLiteral("Raport1"));
    report->setCaption(QStringLiteral("Raport z ważeń"));
    report::Section& header =
        report->addSection(report::SectionKind::PageHeader, "PageHeader", 285);
    // The repeated Lp checks that labels with equal captions share one key, and the blank one that
    // it gets no entry.
    for (const char* caption : {"Lp", "", "Masa", "Lp"}) {
        report::Control label;
        label.caption = QString::fromLatin1(caption);
        header.add(label);
    }
    report::Section& detail = report->addSection(report::SectionKind::Detail, "Detail", 285);
    report::Control box;
    box.kind = report::ControlKind::TextBox;
    // The box has a data field but no caption, so a translation that took field names as keys
    // would add Lp1 to the file.
    box.dataField = QStringLiteral("Lp1");
    detail.add(box);
    report::Control line;
    line.kind = report::ControlKind::Line;
    detail.add(line);
    return report;
}

TEST(TranslateReport, TranslatesTheCaptionAndEveryLabelFromSectionRp1) {
    test::TestProgram program;
    // The report caption has the fixed key RP1_N instead of its own text, much as x serves for
    // windows. Masa is missing here and has to be added.
    program.writeLanguageFile("[Rp1]\r\nRP1_N=Weighing report\r\nLp=No.\r\n");
    auto report = smallReport();
    modOpisyDodatkowe::TranslateReport(program.state, *report);
    EXPECT_EQ(report->Caption(), u"Weighing report");
    const auto& labels = report->sections()[0].controls();
    EXPECT_EQ(labels[0].caption, u"No.");
    EXPECT_EQ(labels[1].caption, u"");
    EXPECT_EQ(labels[2].caption, u"Masa");
    // The first and the fourth label both read Lp, and the single entry serves both.
    EXPECT_EQ(labels[3].caption, u"No.");
    EXPECT_EQ(report->sections()[1].controls()[0].caption, u"");
    EXPECT_EQ(program.languageFile(), "[Rp1]\r\nRP1_N=Weighing report\r\nLp=No.\r\nMasa=Masa\r\n");
}

} // namespace
