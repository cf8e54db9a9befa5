// The chart options window: its load from the stored settings, the check boxes that toggle
// their boxes, the key filters, the checks of the save, and what the save stores and redraws.
#include "app/series/wykresopcje.h"

#include "app/series/chart_settings.h"
#include "platform/ui/check_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/form_ref.h"
#include "platform/ui/text_box.h"
#include "tests/app/series/chart_fixture.h"
#include "tests/support/grab_window.h"

#include <QDir>

#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace ChartSettings;

// This order is the contract of the file: stored() returns its texts in it, and the load test
// pairs its texts with the keys by index. Note that kMax stands before kMin, unlike kOYMin and
// kOYMax.
const QString kKeys[] = {kOYAuto, kOYMin, kOYMax, kLiczba, kLiczbaPom, kMax, kMin};

class WykresopcjeTest : public ::testing::Test {
protected:
    // The window has to be fetched again after a save that closed it or after unload(), since a
    // reference from an earlier call is no longer valid then.
    Wykresopcje& open() { return window.get(); }
    QStringList stored() const {
        QStringList texts;
        for (const QString& key : kKeys)
            texts << fixture.chartSetting(key);
        return texts;
    }
    // Saves; a message box the save shows is answered and its number given back, -1 for none.
    int save() {
        // The answer is queued before the click because the box is shown and answered while
        // Command1_Click runs.
        fixture.dialogs->answerMessageBox(ui::vbOK);
        const std::size_t before = fixture.dialogs->shown().size();
        window->Command1_Click();
        if (fixture.dialogs->shown().size() == before) {
            // The answer queued for a box that never came is dropped.
            *fixture.dialogs = ui::ScriptedDialogs();
            // Replacing the whole object is harmless to the count above, as each call of save()
            // reads it anew.
            return -1;
        }
        const QString text = fixture.dialogs->shown().back().text;
        // The box is recognised by its text, searched for in entries 0 to 50, and the lowest
        // matching number is returned. The empty check keeps a box without text from matching an
        // entry that holds none. An unknown text gives -2, which no test expects.
        for (int n = 0; n < 51; ++n)
            if (fixture.state.Komunikaty[static_cast<std::size_t>(n)] == text &&
                !text.isEmpty())
                return n;
        return -2;
    }
    // The states come back in the order of the arguments, so an expected vector must list the
    // boxes in the same order.
    static std::vector<bool> enabled(std::initializer_list<ui::TextBox*> boxes) {
        std::vector<bool> states;
        for (ui::TextBox* box : boxes)
            states.push_back(box->isEnabled());
        return states;
    }

    // The fixture must be declared before the window: the window is built with references into it,
    // and members are destroyed in reverse order, so the window goes first.
    test::ChartFixture fixture;
    ui::FormRef<Wykresopcje> window{[this] {
        return std::make_unique<Wykresopcje>(fixture.state, fixture.data.Adodc3, fixture.host);
    }};
};

// With nothing stored both check boxes read 0, yet the two scale boxes are enabled and the three
// of the last weighings are not. Ticking Check1 lets the save pass with empty scale boxes, which
// are stored empty, and the query then has no "top" limit.
TEST_F(WykresopcjeTest, FirstUseUnticksTheScaleAndLeavesTheLastWeighingsOff) {
    Wykresopcje& w = open();
    EXPECT_EQ(w.Caption(), "Ustawienia wykresu");
    EXPECT_EQ(w.Check1->Value(), 0);
    EXPECT_EQ(enabled({w.Text1, w.Text2}), std::vector<bool>({true, true}));
    EXPECT_EQ(w.chkLiczba->Value(), 0);
    EXPECT_EQ(enabled({w.txtLiczba, w.txtMin, w.txtMax}), std::vector<bool>(3, false));

    w.Check1->setValue(1);
    EXPECT_EQ(save(), -1);
    EXPECT_EQ(stored(), QStringList({"1", "", "", "0", "", "", ""}));
    EXPECT_FALSE(window.isLoaded());
    EXPECT_EQ(fixture.data.Adodc3.RecordSource(), "select lptekst, masa from pomiary;");
}

TEST_F(WykresopcjeTest, LoadFillsTheBoxesAndTheirEnabledStatesFollowTheSettings) {
    // The texts follow kKeys, so "12,5" belongs to kMax and "9" to kMin.
    const QStringList texts = {"0", "2,5", "10", "1", "25", "12,5", "9"};
    for (int i = 0; i < 7; ++i)
        fixture.setChart(kKeys[i], texts[i]);
    Wykresopcje& w = open();
    EXPECT_EQ(w.Check1->Value(), 0);
    EXPECT_EQ(w.chkLiczba->Value(), 1);
    EXPECT_EQ(QStringList({w.Text1->Text(), w.Text2->Text(), w.txtLiczba->Text(),
                           w.txtMax->Text(), w.txtMin->Text()}),
              QStringList({"2,5", "10", "25", "12,5", "9"}));
    EXPECT_EQ(enabled({w.Text1, w.Text2, w.txtLiczba, w.txtMin, w.txtMax}),
              std::vector<bool>(5, true));
    test::grabToPng(&w, QDir::temp().filePath("wykresopcje.png"));
    // Clicking a box twice leaves its boxes as they were.
    w.chkLiczba->click();
    // The value goes from 1 to 0 and back to 1, so the three boxes must be enabled again.
    w.chkLiczba->click();
    EXPECT_EQ(enabled({w.txtLiczba, w.txtMin, w.txtMax}), std::vector<bool>(3, true));
}

// Each refused save leaves the window loaded and the seven settings empty. Here -1 means a save
// that is refused silently, whereas in the tests of a successful save it comes with a window that
// has closed.
TEST_F(WykresopcjeTest, TheSaveChecksShowTheirMessagesAndStoreNothing) {
    // The field limit fills both txtMin and txtMax, and lastMode sets chkLiczba.
    struct Case {
        const char* min;
        const char* max;
        bool lastMode;
        const char* count;
        const char* limit;
        int message; // -1: ends without a message
    };
    // A missing end of the scale gives 17 and a minimum above the maximum, as 5 and 2, gives 18.
    // With the scale 1 to 2 accepted, the last-weighings checks come into play: an empty count or
    // empty limits stop the save without a word, while a count that is zero, negative, fractional
    // or no number gives 19.
    const Case cases[] = {
        {"", "10", false, "", "", 17},         {"5", "2", false, "", "", 18},
        {"5", "", false, "", "", 17},          {"1", "2", true, "", "1", -1},
        {"1", "2", true, "0", "1", 19},        {"1", "2", true, "000", "1", 19},
        {"1", "2", true, "abc", "1", 19},      {"1", "2", true, "-5", "1", 19},
        {"1", "2", true, "1,5", "1", 19},      {"1", "2", true, "10", "", -1},
    };
    for (const Case& c : cases) {
        Wykresopcje& w = open();
        w.Check1->setValue(0);
        w.Text1->setText(c.min);
        w.Text2->setText(c.max);
        w.chkLiczba->setValue(c.lastMode ? 1 : 0);
        w.txtLiczba->setText(c.count);
        w.txtMin->setText(c.limit);
        w.txtMax->setText(c.limit);
        EXPECT_EQ(save(), c.message) << c.min << " " << c.max << " " << c.count;
        EXPECT_TRUE(window.isLoaded());
        EXPECT_EQ(stored(), QStringList(7, "")) << c.count;
        // Unloading makes the next case start from a newly loaded window instead of the texts left
        // by this one.
        window.unload();
    }
    EXPECT_EQ(fixture.state.Komunikaty[19], "Pole 'Ilosc pomiarow' musi byc rozne od zera!");
}

// The scale 5 to 2 fails with the title of entry 46. After the maximum becomes 10 the scale
// passes, so the count of 0 is reached and its message carries entry 45. The same window serves
// both saves because a refused one stays open.
TEST_F(WykresopcjeTest, TheMessagesHaveTheirTitles) {
    Wykresopcje& w = open();
    w.Text1->setText("5");
    w.Text2->setText("2");
    save();
    EXPECT_EQ(fixture.dialogs->shown().back().title, fixture.state.Komunikaty[46]);
    w.Text2->setText("10");
    w.chkLiczba->setValue(1);
    w.txtLiczba->setText("0");
    save();
    EXPECT_EQ(fixture.dialogs->shown().back().title, fixture.state.Komunikaty[45]);
}

// Equal ends of the scale, 2,5 and 2,5, are accepted. With 30 weighings present, a count of 25
// shows that the query really cuts the records. The flag WykresOtwarty is set beforehand, and the
// one call recorded by the host is the redraw.
TEST_F(WykresopcjeTest, SavingLastWeighingsStoresTheTextsSetsTheQueryAndRedrawsAnOpenChart) {
    fixture.addWeighings(30);
    fixture.state.WykresOtwarty = true;
    Wykresopcje& w = open();
    w.Text1->setText("2,5");
    w.Text2->setText("2,5");
    w.chkLiczba->setValue(1);
    w.txtLiczba->setText("25");
    w.txtMax->setText("12,5");
    w.txtMin->setText("9");
    EXPECT_EQ(save(), -1);
    EXPECT_EQ(stored(), QStringList({"0", "2,5", "2,5", "1", "25", "12,5", "9"}));
    EXPECT_EQ(fixture.data.Adodc3.RecordSource(),
              "select top 25 lptekst, masa from pomiary order by godzina desc");
    EXPECT_EQ(fixture.data.Adodc3.recordset()->RecordCount(), 25);
    EXPECT_EQ(fixture.host.calls, QStringList({"UstawWykres"}));
    EXPECT_FALSE(window.isLoaded());
}

TEST_F(WykresopcjeTest, CancelStoresNothingAndRedrawsNothing) {
    // The chart counts as open, so the empty call list at the end is due to the cancel and not to
    // a closed chart.
    fixture.state.WykresOtwarty = true;
    Wykresopcje& w = open();
    w.Check1->setValue(1);
    w.Command2->click();
    EXPECT_FALSE(window.isLoaded());
    EXPECT_EQ(stored(), QStringList(7, ""));
    EXPECT_TRUE(fixture.host.calls.isEmpty());
}

TEST_F(WykresopcjeTest, EachBoxTakesOnlyItsKeys) {
    Wykresopcje& w = open();
    // The three boxes of the last weighings start disabled, and a disabled widget ignores key
    // events, so the mode is ticked before typing.
    w.chkLiczba->setValue(1);
    const std::pair<ui::TextBox*, const char*> typed[] = {
        {w.Text1, "-12,5"}, {w.Text2, "-12,5"}, {w.txtMax, "12,5"}, {w.txtMin, "12,5"},
        {w.txtLiczba, "125"}};
    for (const auto& [box, expected] : typed) {
        box->clear();
        // One input serves all boxes. The point and the letter are dropped everywhere, the comma
        // stays except in txtLiczba, and the minus stays only in Text1 and Text2. Hence "-12,5",
        // "12,5" and "125".
        QTest::keyClicks(box, "-1.2,5a");
        EXPECT_EQ(box->Text(), expected) << box->objectName().toStdString();
    }
    // The box still holds three digits from the loop and takes no more than three, so it is
    // cleared before the length is tried.
    w.txtLiczba->clear();
    QTest::keyClicks(w.txtLiczba, "12345");
    EXPECT_EQ(w.txtLiczba->Text(), "123");
}

} // namespace
