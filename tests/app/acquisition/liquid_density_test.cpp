// The reading the plunger wizard takes from a reply, and its four steps driven on real controls:
// the density from a volume and two masses, values that are no numbers, and a volume of 0.
#include "app/acquisition/liquid_density.h"

#include "app/core/program_state.h"
#include "platform/core/user_locale.h"
#include "platform/ui/command_button.h"
#include "platform/ui/frame.h"
#include "platform/ui/text_box.h"

#include <gtest/gtest.h>

namespace {

struct ReplyCase {
    const char* reply;
    std::optional<QString> reading;
};

// A reply needs at least 14 characters and must not start with ES. Blanks inside the number are
// skipped and reading stops at the first other character, so "   -1 2.25 g" gives -12.25 and the 3
// on the next line is ignored. The value is written back as a number, which turns 25.50000 into
// 25,5.
TEST(DensityReading, TakesTheLeadingNumberOfARealReplyOnly) {
    // Polish settings make the comma the decimal separator in the expected readings.
    rt::setUserLocale(QLocale(QLocale::Polish));
    const ReplyCase cases[] = {
        {"", std::nullopt},
        {" 25.50000 g\r\n", std::nullopt},     // 13 characters
        {"  25.50000 g\r\n", QString("25,5")}, // 14 characters
        {"ES\r\n", std::nullopt},
        {"ES   25.50000 g\r\n", std::nullopt},
        {"S S     15.5 g\r\n", QString("0")}, // a letter first gives 0
        {"   -1 2.25 g\r\n   3 g\r\n", QString("-12,25")},
    };
    for (const ReplyCase& c : cases)
        EXPECT_EQ(DensityReading(QString::fromLatin1(c.reply)), c.reading) << c.reply;
    rt::resetUserLocale();
}

class LiquidDensityTest : public ::testing::Test {
protected:
    LiquidDensityTest() { rt::setUserLocale(QLocale(QLocale::Polish)); }
    ~LiquidDensityTest() override { rt::resetUserLocale(); }

    // A reading arrives in the box, as the main window's one-shot puts it there.
    void receive(const QString& text) { box.setText(text); }

    ProgramState state;
    ui::Frame frame;
    ui::TextBox box;
    ui::CommandButton odczyt;
    ui::CommandButton ok;
    // Declared last because it is built from the state and the four controls above.
    LiquidDensity wizard{state, PlungerControls{frame, box, odczyt, ok}};
};

TEST_F(LiquidDensityTest, VolumeAndTwoMassesGiveTheDensityWithFiveDecimalsAndNowyStartsAgain) {
    // The handler is connected here because a reading arriving in the box is what enables OK again
    // during the two mass steps.
    QObject::connect(&box, &ui::TextBox::Change, [&] { wizard.txtWartosc_Change(); });
    box.setText("10");
    wizard.cmdOK_Click();
    EXPECT_EQ(frame.Caption(), "Masa nurnika w powietrzu:");
    // The masses come from the balance, so typing is blocked and OK waits for a reading.
    EXPECT_TRUE(box.Locked());
    EXPECT_FALSE(ok.isEnabled());
    EXPECT_TRUE(odczyt.isEnabled());
    receive("25,5");
    EXPECT_TRUE(ok.isEnabled());
    wizard.cmdOK_Click();
    EXPECT_EQ(frame.Caption(), "Masa nurnika w cieczy:");
    receive("15,5");
    wizard.cmdOK_Click();
    EXPECT_EQ(frame.Caption(), "Gestosc cieczy:");
    // The mass difference divided by the volume: (25.5 - 15.5) / 10 = 1, shown with five decimals.
    EXPECT_EQ(box.Text(), "1,00000");
    EXPECT_EQ(ok.Caption(), "&Nowy");
    EXPECT_FALSE(odczyt.isEnabled());
    EXPECT_DOUBLE_EQ(wizard.GestoscCieczy, 1.0);

    wizard.cmdOK_Click();
    EXPECT_EQ(wizard.step(), PlungerStep::Volume);
    EXPECT_EQ(frame.Caption(), "Podaj objetosc nurnika:");
    EXPECT_EQ(box.Text(), "");
    EXPECT_FALSE(box.Locked());
    EXPECT_EQ(ok.Caption(), "&OK");
    EXPECT_EQ(wizard.ObjetoscNurnika, 0);
    EXPECT_EQ(wizard.MasaWPowietrzu, 0);
}

// The volume is the divisor of the density, so zero is refused like text that is no number. The
// typed text stays in the box.
TEST_F(LiquidDensityTest, AVolumeThatIsEmptyNoNumberOrZeroKeepsTheFirstStep) {
    for (const char* typed : {"", "abc", "0", "0,0"}) {
        box.setText(typed);
        wizard.cmdOK_Click();
        EXPECT_EQ(wizard.step(), PlungerStep::Volume) << typed;
        EXPECT_EQ(box.Text(), typed);
        EXPECT_FALSE(box.Locked());
    }
    EXPECT_EQ(wizard.ObjetoscNurnika, 0);
}

TEST_F(LiquidDensityTest, ClosingLeavesLiquidDensityModeWithTheFieldsCleared) {
    state.PomiarCieczy = true;
    box.setText("2");
    // Accepts the volume 2 first, so the zero expected after closing shows a real reset.
    wizard.cmdOK_Click();
    wizard.Form_Unload();
    EXPECT_FALSE(state.PomiarCieczy);
    EXPECT_EQ(wizard.ObjetoscNurnika, 0);
}

} // namespace
