// The main window as designed: every control by name with its design caption, state and place.
#include "app/windows/glowna.h"

#include "app/windows/program.h"
#include "platform/ui/check_box.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/frame.h"
#include "platform/ui/image_list.h"
#include "platform/ui/label.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/text_box.h"
#include "platform/ui/timer.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/twips.h"
#include "tests/support/grab_window.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The window is built on a program that is never started, so the tests see the design state.
// Dialogs come first among the members and so are scripted before the window exists and until
// after it is gone.
class GlownaLayout : public ::testing::Test {
protected:
    // The commands the buttons run may show dialogs; none may reach a person.
    ui::ScopedScriptedDialogs dialogs;
    Program program{QDir::tempPath()};
    Glowna window{program};

    // A missing control gives an empty rectangle, so the comparison fails with the control's name
    // where a null pointer would end the whole run.
    QRect placeOf(const QString& name) const {
        auto* widget = qobject_cast<QWidget*>(window.findControl(name));
        return widget != nullptr ? widget->geometry() : QRect();
    }
    // Design sizes are in twips, 1440 to the inch. At 96 dots an inch a pixel is 15 twips, so a
    // left edge of 7995 becomes 533.
    static QRect twips(int left, int top, int width, int height) {
        return {ui::twipsToPixels(left), ui::twipsToPixels(top), ui::twipsToPixels(width),
                ui::twipsToPixels(height)};
    }
};

TEST_F(GlownaLayout, TheWindowIsFixedWithoutMaximizeAndPreviewsKeys) {
    EXPECT_TRUE(window.KeyPreview());
    EXPECT_EQ(window.ScaleWidth(), 11910);
    EXPECT_EQ(window.ScaleHeight(), 5670);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(GlownaLayout, ControlsHaveTheirDesignPlacesCaptionsAndStates) {
    struct Place {
        const char* name;
        QRect rect;
    };
    // Places are relative to the parent: DataGrid1 at 120, 240 is measured inside Frame1, not from
    // the window's corner.
    const Place places[] = {
        {"ChMin", twips(7995, 495, 2850, 270)},    {"txtMin", twips(10905, 495, 1005, 270)},
        {"ChMax", twips(7995, 825, 2850, 270)},    {"txtMax", twips(10905, 825, 1005, 270)},
        {"Frame1", twips(90, 450, 7740, 5175)},    {"DataGrid1", twips(120, 240, 7545, 4815)},
        {"Frame2", twips(7920, 1185, 3975, 4455)},
    };
    for (const Place& place : places)
        EXPECT_EQ(placeOf(place.name), place.rect) << place.name;

    EXPECT_EQ(window.ChMin->Caption(), "Akceptuj pomiary nie mniejsze niz");
    EXPECT_EQ(window.ChMax->Caption(), "Akceptuj pomiary nie wieksze niz");
    EXPECT_EQ(window.ChMin->Value(), 0);
    EXPECT_EQ(window.ChMax->Value(), 0);
    // Right to left puts the check mark after the text, beside the limit's box: the check box ends
    // at 7995 + 2850 = 10845 and txtMin starts at 10905.
    EXPECT_EQ(window.ChMin->layoutDirection(), Qt::RightToLeft);
    for (ui::TextBox* box : {window.txtMin, window.txtMax}) {
        EXPECT_EQ(box->Text(), "0");
        // The window is not shown in this test, so isVisible would be false for every control.
        // isHidden tells those hidden on purpose from those merely not on screen yet.
        EXPECT_TRUE(box->isHidden());
    }
    EXPECT_EQ(window.Frame1->Caption(), "Tabela pomiarow:");
    EXPECT_EQ(window.Frame2->Caption(), "");
    EXPECT_EQ(window.Check1->Caption(), "&Biezaca statystyka");
    EXPECT_EQ(window.Check1->Value(), 1);
    EXPECT_EQ(window.Check1->parentWidget(), window.Frame2);
    EXPECT_EQ(window.DataGrid1->parentWidget(), window.Frame1);

    // Intervals are in milliseconds. All three timers must be off in the design, since a running
    // one would act before the program has opened its balance.
    const std::pair<ui::Timer*, int> timers[] = {
        {window.Timer2, 500}, {window.tmrEthernet, 5000}, {window.tmrCiecze, 100}};
    for (const auto& [timer, interval] : timers) {
        EXPECT_EQ(timer->Interval(), interval);
        EXPECT_FALSE(timer->Enabled());
    }
    EXPECT_EQ(window.data.Adodc1.objectName(), "Adodc1");
    EXPECT_EQ(window.data.Adodc4.objectName(), "Adodc4");
}

TEST_F(GlownaLayout, GridColumnsHaveCaptionsFieldsAndFormats) {
    // Each entry is caption, data field and format. Caption and field need not agree: the column
    // headed "Odczyt" shows the field "Masa", with five decimals.
    const ui::GridColumn expected[] = {
        {"Lp", "Lp", ""},       {"Data", "Data", ""},          {"Godzina", "Godzina", "hh:mm:ss"},
        {"Timer", "Timer", ""}, {"Odczyt", "Masa", "0.00000"}, {"Jm", "Jm", ""},
        {"Opis", "opis", ""},
    };
    ASSERT_EQ(window.DataGrid1->ColumnCount(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(window.DataGrid1->Column(i).caption, expected[i].caption);
        EXPECT_EQ(window.DataGrid1->Column(i).dataField, expected[i].dataField);
        EXPECT_EQ(window.DataGrid1->Column(i).format, expected[i].format);
    }
}

// Rows of table "pomiary" as the live store gives them (a date, a time of day, a mass, a unit),
// as many as asked for, each made when it is shown.
class Weighings : public QAbstractTableModel {
public:
    // The reset makes the grid forget its old rows and ask for the new count. No rows are stored,
    // so 120000 cost no more than 30.
    void setCount(int count) {
        beginResetModel();
        m_count = count;
        endResetModel();
    }
    int rowCount(const QModelIndex& = {}) const override { return m_count; }
    int columnCount(const QModelIndex& = {}) const override { return kFields.size(); }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // These names tie the grid's columns to the model. Some differ in case from the grid's
        // data fields, as "Opis" from "opis", and the width test expects the column to be found
        // all the same.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return kFields.at(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        const int row = index.row();
        // The case numbers are positions in kFields, so the two must change together. Columns 6 to
        // 8 have no column in the grid and give no value.
        switch (index.column()) {
        case 0:
            return row + 1;
        case 1:
            return QDate(2026, 12, 17).startOfDay();
        case 2:
            // A bare time of day is stored with 30 December 1899, day zero of database dates. The
            // remainder keeps the time within one hour: row 3599 gives 10:59:59 and row 3600 is
            // back at 10:00:00.
            return QDateTime(QDate(1899, 12, 30), QTime(10, 0).addSecs(row % 3600));
        case 3:
            // Grows with the row, so this column widens along with the row number: the last of
            // 120000 rows shows 599995.
            return row * 5;
        case 4:
            // Runs from 100.12345 to 199.12345, so each mass has the same number of digits and the
            // column's width need stays even.
            return 100.12345 + row % 100;
        case 5:
            return QStringLiteral("g");
        case 9:
            return QStringLiteral(" ");
        default:
            return {};
        }
    }

private:
    inline static const QStringList kFields = {"Lp", "data",    "Godzina", "Timer",  "Masa",
                                               "Jm", "LpTekst", "Nr_wagi", "status", "Opis"};
    int m_count = 0;
};

TEST_F(GlownaLayout, TheSevenColumnsFitBesideTheVerticalScrollBar) {
    Weighings rows;
    ui::DataGrid& grid = *window.DataGrid1;
    grid.setDataSource(&rows);
    window.show();
    // Scroll bars and column widths are settled for a window that is really on screen, so
    // measuring earlier would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Past a screenful, with row numbers of two to six digits.
    for (const int count : {30, 120, 1200, 12000, 120000}) {
        rows.setCount(count);
        // The scroll bars come and go by posted layouts.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        // The picture is for looking at, and the test does not depend on its being written.
        test::grabToPng(&window,
                        QDir::temp().filePath(QStringLiteral("glowna_%1_rows.png").arg(count)));
        // The vertical bar takes width from the columns. If it were absent, the fit measured below
        // would be the easier case.
        EXPECT_TRUE(grid.verticalScrollBar()->isVisible()) << count;
        EXPECT_FALSE(grid.horizontalScrollBar()->isVisible()) << count;
        const QHeaderView* header = grid.horizontalHeader();
        // Turns the seventh place on screen into the model's own section number, here that of
        // "Opis", the last of ten fields. The two differ because the grid shows seven columns of
        // the ten.
        const int opis = header->logicalIndex(6);
        EXPECT_EQ(rows.headerData(opis, Qt::Horizontal, Qt::DisplayRole).toString(), "Opis");
        // The right edge of the last column must lie within the viewport, which already excludes
        // the scroll bar.
        EXPECT_LE(header->sectionViewportPosition(opis) + header->sectionSize(opis),
                  grid.viewport()->width())
            << count;
    }
}

TEST_F(GlownaLayout, StatisticsRowsStandInTheirOrderWithEmptyBorderedValues) {
    // The two lists are paired by index: caption i belongs to value label i, and the caption's
    // control is named Label1 to Label11.
    const char* const captions[] = {
        "Ilosc pomiarow:",        "Wartosc minimalna:",  "Wartosc maksymalna:",
        "Wartosc srednia:",       "Odchylenie srednie:", "Odchylenie standardowe:",
        "Odchylenie kwadratowe:", "Wariancja:",          "Estymator wariancji:",
        "Estymator odchylenia:",  "Suma wazen:"};
    const char* const values[] = {"lblLiczba",  "lblMin",   "lblMax",      "lblSrednia",
                                  "lblOSrenie", "lblOStd",  "lblOKwadrat", "lblWar",
                                  "lblEWar",    "lblEOdch", "lblSuma"};
    for (int i = 0; i < 11; ++i) {
        // Rows stand 360 twips apart: the first at 480, the eleventh at 480 + 3600 = 4080, still
        // inside the 4455 of Frame2.
        const int top = 480 + 360 * i;
        auto* caption = window.find<ui::Label>(QStringLiteral("Label%1").arg(i + 1));
        auto* value = window.find<ui::Label>(values[i]);
        // Stops the test before a missing label is dereferenced.
        ASSERT_NE(caption, nullptr);
        ASSERT_NE(value, nullptr) << values[i];
        EXPECT_EQ(caption->Caption(), captions[i]);
        EXPECT_EQ(caption->parentWidget(), window.Frame2);
        EXPECT_EQ(caption->x(), ui::twipsToPixels(240));
        EXPECT_EQ(caption->y(), ui::twipsToPixels(top));
        // The value column runs from 2160 to 2160 + 1575 = 3735, which leaves a margin inside the
        // frame's 3975.
        EXPECT_EQ(value->geometry().left(), ui::twipsToPixels(2160));
        EXPECT_EQ(value->y(), ui::twipsToPixels(top));
        EXPECT_EQ(value->width(), ui::twipsToPixels(1575));
        EXPECT_EQ(value->Caption(), "");
        EXPECT_NE(value->frameShape(), QFrame::NoFrame);
    }
    // Statistics are written by identifier, not through the control. The round trip shows that the
    // identifier leads to the label of the same name and that the text is taken as it is, decimal
    // comma included.
    window.setCaption(StatisticsLabel::lblOStd, "1,4142");
    EXPECT_EQ(window.lblOStd->Caption(), "1,4142");
    EXPECT_EQ(window.caption(StatisticsLabel::lblOStd), "1,4142");
}

TEST_F(GlownaLayout, ToolbarHasItsTwentyNineButtons) {
    using S = ui::ButtonStyle;
    struct Button {
        const char* key;
        S style;
        int image;
        const char* toolTip;
        bool enabled;
    };
    // Order matters, because buttons are also reached by position. For separators just the key and
    // the style are compared, so their other values here have no effect.
    const Button expected[] = {
        {"", S::Separator, 0, "", true},
        {"nowa", S::Default, 1, "Nowa seria", true},
        {"otworz", S::Default, 2, "Otworz serie", true},
        {"zapisz", S::Default, 3, "Zapisz serie", true},
        {"", S::Separator, 0, "", true},
        {"drukuj", S::Default, 4, "Drukuj", true},
        {"", S::Separator, 0, "", true},
        {"raport", S::Default, 19, "Raport", true},
        {"", S::Separator, 0, "", true},
        {"wykres", S::Default, 10, "Pokaz wykres", true},
        {"", S::Separator, 0, "", true},
        {"start", S::Default, 5, "Start - praca automatyczna", true},
        {"stop", S::Default, 6, "Stop - praca automatyczna", false},
        {"pauza", S::Check, 7, "Pauza - praca automatyczna", false},
        {"", S::Separator, 0, "", true},
        {"opcje", S::Default, 11, "Opcje", true},
        {"cykl", S::Default, 12, "Ustawienia cyklu", true},
        {"wykresopcje", S::Default, 14, "Ustawienia wykresu", true},
        {"", S::Separator, 0, "", true},
        {"odczyt", S::Default, 8, "Odczyt z wagi", true},
        {"tara", S::Default, 9, "Tarowanie wagi", true},
        {"rozpocznij", S::Check, 21, "Klinij, aby rozpoczac transmisje ciagla.", true},
        {"stabilny", S::Check, 22, "Kliknij, aby pobrac dane niestabilne.", true},
        {"", S::Separator, 0, "", true},
        {"", S::Separator, 0, "", true},
        {"pomoc", S::Default, 17, "Pomoc", true},
        {"wyjscie", S::Default, 16, "Wyjscie", true},
        {"", S::Separator, 0, "", true},
        {"connection", S::Default, 24, "Connection State", true},
    };
    // Must hold before the loop, which reads 29 entries of the table and asks the toolbar for as
    // many buttons.
    ASSERT_EQ(window.Toolbar1->ButtonCount(), 29);
    for (int i = 0; i < 29; ++i) {
        // Toolbar positions count from 1 and the table from 0.
        const ui::ToolbarButton* button = window.Toolbar1->Buttons(i + 1);
        EXPECT_EQ(button->Key(), expected[i].key) << i + 1;
        EXPECT_EQ(button->Style(), expected[i].style) << i + 1;
        if (expected[i].style != S::Separator) {
            EXPECT_EQ(button->Image(), expected[i].image) << i + 1;
            EXPECT_EQ(button->ToolTipText(), expected[i].toolTip) << i + 1;
            EXPECT_EQ(button->Enabled(), expected[i].enabled) << i + 1;
            // The check buttons start unpressed too.
            EXPECT_EQ(button->Value(), 0) << i + 1;
        }
    }
    EXPECT_EQ(window.ImageList1->Count(), 25);
    // Image numbers count from 1. The connection button is designed with image 24, so a new window
    // shows itself as disconnected until the state changes.
    EXPECT_EQ(window.ImageList1->Index("disconnected"), 24);
    EXPECT_EQ(window.ImageList1->Index("connected"), 25);
    EXPECT_EQ(window.ImageList1->ImageSize(), QSize(16, 16));
}

TEST_F(GlownaLayout, MenuBarHasItsItemsInOrder) {
    struct Item {
        const char* name;
        const char* caption;
        const char* shortcut;
        bool enabled;
        bool visible;
    };
    // The list is flat: a menu is followed by its own items, in the order in which the window
    // registered them. Moving an item in the design means moving its line here.
    const Item expected[] = {
        {"mnuplik", "&Plik", "", true, true},
        {"mnunowa", "&Nowa", "Ctrl+N", true, true},
        {"mnuotworz", "&Otworz", "Ctrl+O", true, true},
        {"mnuzapisz", "&Zapisz", "Ctrl+S", true, true},
        {"mnudrukuj", "&Drukuj", "Ctrl+P", true, true},
        {"mnuseparator1", "-", "", true, true},
        {"mnuwyjscie", "&Wyjscie", "", true, true},
        {"mnupomiar", "P&omiar", "", true, true},
        {"mnustart", "&Start - praca automatyczna", "", true, true},
        {"mnustop", "S&top - praca automatyczna", "", false, true},
        {"mnupauza", "&Pauza - praca automatyczna", "", false, true},
        {"mnuseparator3", "-", "", true, true},
        {"mnuodczyt", "&Odczytaj", "", true, true},
        {"mnutara", "&Wytaruj", "", true, true},
        {"mnuCiagla", "&Transmisja ciagla", "", true, true},
        {"mnuStabilne", "O&dczyt danych niestabilnych", "", true, true},
        {"mnuseparator2", "-", "", true, true},
        {"mnuRaport", "Pokaz &raport", "", true, true},
        {"mnuwykres", "Pokaz wy&kres", "", true, true},
        {"mnuustawienia", "&Ustawienia", "", true, true},
        {"mnuopcje", "&Opcje", "", true, true},
        {"mnucykl", "&Cykl", "", true, true},
        {"mnuustwykres", "&Wykres", "", true, true},
        {"Languuage", "Language", "", true, true},
        {"mnuGestosc", "&Gestosc", "", true, false},
        {"mnuCialaStale", "Ciala &stale", "", true, true},
        {"mnuCiecze", "&Ciecze", "", true, true},
        {"mnupomoc", "Po&moc", "", true, true},
    };
    // The pointers lead into the window's own list of controls, so nothing may add or remove
    // controls while they are in use.
    std::vector<const ui::ControlEntry*> menus;
    for (const ui::ControlEntry& entry : window.controls())
        if (qobject_cast<ui::MenuItem*>(entry.object) != nullptr)
            menus.push_back(&entry);
    // Both the table and the menu list are indexed by i below, so a difference in length has to
    // end the test here.
    ASSERT_EQ(menus.size(), std::size(expected));
    for (std::size_t i = 0; i < menus.size(); ++i) {
        auto* item = qobject_cast<ui::MenuItem*>(menus[i]->object);
        EXPECT_EQ(menus[i]->name, expected[i].name);
        EXPECT_EQ(item->Caption(), expected[i].caption) << expected[i].name;
        // An empty text makes an empty key sequence, so items without a shortcut are checked to
        // have none.
        EXPECT_EQ(item->shortcut(), QKeySequence(expected[i].shortcut)) << expected[i].name;
        // Just mnuGestosc is hidden. The two items after it keep their own visible mark.
        EXPECT_EQ(item->Visible(), expected[i].visible) << expected[i].name;
        if (expected[i].visible) { // a hidden item reads as disabled
            EXPECT_EQ(item->Enabled(), expected[i].enabled) << expected[i].name;
        }
    }
    // This separator is looked up by name and index together, and the index belongs to its
    // identity.
    EXPECT_EQ(window.find<ui::MenuItem>("mnuseparator2", 2), window.mnuseparator2);
    EXPECT_FALSE(window.mnuStabilne->Checked());
}

TEST_F(GlownaLayout, EachToolbarButtonRunsItsMenuItemsCommandAndSeparatorsNothing) {
    // Button keys and menu names differ in places, as "wykresopcje" and "mnuustwykres", so the
    // pairs are written out. The connection button is not among them.
    const std::pair<const char*, const char*> commands[] = {
        {"nowa", "mnunowa"},         {"otworz", "mnuotworz"}, {"zapisz", "mnuzapisz"},
        {"drukuj", "mnudrukuj"},     {"raport", "mnuRaport"}, {"wykres", "mnuwykres"},
        {"start", "mnustart"},       {"stop", "mnustop"},     {"pauza", "mnupauza"},
        {"opcje", "mnuopcje"},       {"cykl", "mnucykl"},     {"wykresopcje", "mnuustwykres"},
        {"odczyt", "mnuodczyt"},     {"tara", "mnutara"},     {"rozpocznij", "mnuCiagla"},
        {"stabilny", "mnuStabilne"}, {"pomoc", "mnupomoc"},   {"wyjscie", "mnuwyjscie"},
    };
    // Open, on an empty series, shows its file dialog at once; the windows the other commands
    // open modally close at once, and their boxes are answered.
    dialogs->answerFileDialog(std::nullopt);
    // The commands run inside the signal emitted below and raise their dialogs there, so the
    // answers have to be waiting beforehand.
    for (int i = 0; i < 10; ++i) {
        dialogs->answerMessageBox(ui::vbOK);
        dialogs->answerModal([](ui::Form& form) { form.unload(); });
    }
    QStringList ran;
    // Every menu item is listened to, not just the expected one, so a button that ran a wrong or a
    // second command would be caught.
    for (const ui::ControlEntry& entry : window.controls())
        if (auto* item = qobject_cast<ui::MenuItem*>(entry.object))
            QObject::connect(item, &ui::MenuItem::Click,
                             [&ran, name = entry.name] { ran << name; });
    for (const auto& [key, menu] : commands) {
        ran.clear();
        // Fetched by key here, while the separator at the end, whose key is empty, is fetched by
        // position.
        ui::ToolbarButton* button = window.Toolbar1->Buttons(QString::fromLatin1(key));
        // A pressed check button runs its command all the same.
        button->setValue(1);
        // Emitting the signal goes past the button's enabled state, so "stop" and "pauza",
        // disabled in the design, are tested like the rest.
        emit window.Toolbar1->ButtonClick(button);
        // Equality with a one-item list demands exactly one command for each press.
        EXPECT_EQ(ran, QStringList{menu}) << key;
    }
    ran.clear();
    // Position 1 is the leading separator; its empty key must lead to no command.
    emit window.Toolbar1->ButtonClick(window.Toolbar1->Buttons(1));
    EXPECT_TRUE(ran.isEmpty());
}

} // namespace
