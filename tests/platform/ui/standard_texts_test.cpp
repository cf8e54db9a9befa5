/*
 * Switches the language of Qt's standard button texts and reads the result back from a real button
 * box.
 */
#include "platform/ui/standard_texts.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The box is made anew on each call, so its button carries the texts now in force; the mnemonic's
// ampersand is removed.
QString cancelText() {
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    return buttons.button(QDialogButtonBox::Cancel)->text().remove(u'&');
}

struct LanguageCase {
    const char* name;
    bool found;
    const char* cancel;
};

// The order counts: "Flagowy" follows the German cases, so "Cancel" shows that an unknown name
// drops the previous language.
TEST(StandardTexts, TheStandardButtonsSpeakTheInterfaceLanguage) {
    const std::vector<LanguageCase> cases = {
        {"Polski", true, "Anuluj"},     {"Deutsch", true, "Abbrechen"},
        {"DEUTSCH", true, "Abbrechen"}, {"Flagowy", false, "Cancel"},
        {"", false, "Cancel"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::useStandardTextsOf(c.name), c.found) << c.name;
        EXPECT_EQ(cancelText(), c.cancel) << c.name;
    }
}

} // namespace
