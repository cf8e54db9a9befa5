/*
 * Replaces the design texts of windows and of the printed report with texts from the language
 * file. TranslateForm finds the section by the window's object name, then sets the title, the
 * controls and, for two windows, the grid. Apart from the window and report titles, the current
 * text serves as both key and default, so it must still be the design text: a second pass would
 * look up translated texts as keys, and LangString would add those it does not find to the file.
 */
#include "app/core/form_translation.h"

#include "app/core/language.h"

#include "platform/core/ignoring_errors.h"
#include "platform/report/data_report.h"
#include "platform/ui/captioned.h"
#include "platform/ui/data_grid.h"
#include "platform/ui/form.h"
#include "platform/ui/toolbar.h"

#include <QStringView>

#include <utility>

namespace modOpisyDodatkowe {

namespace {

// The numbers are section names inside existing language files: giving a window another number
// cuts it off from its translations.
constexpr std::pair<QStringView, QStringView> kWindowSections[] = {
    {u"Cykl", u"D1"},           {u"Film", u"D2"},         {u"frmObjetoscNurnika", u"D3"},
    {u"Glowna", u"D4"},         {u"Nowy", u"D5"},         {u"Opcje", u"D6"},
    {u"Pasek", u"D7"},          {u"Raport", u"D8"},       {u"Startowa", u"D9"},
    {u"Wykres", u"D10"},        {u"Wykresopcje", u"D11"}, {u"Zakonczenie", u"D12"},
    {u"frmCommSelect", u"D13"}, {u"frmLanguage", u"D14"},
};

// A fixed key, so a design title can change without losing its entry.
const QString kCaptionKey = QStringLiteral("x");

void translateControls(const ProgramState& state, const QString& section, ui::Form& window) {
    for (const ui::ControlEntry& entry : window.controls()) {
        // Controls without a caption fail the cast and are passed over.
        auto* control = dynamic_cast<ui::Captioned*>(entry.object);
        if (control == nullptr)
            continue;
        // A control that refuses its caption keeps the one it has; the pass goes on.
        rt::ignoringErrors([&] {
            const QString caption = control->Caption();
            // An empty caption would make an empty key, so it is left alone.
            if (!caption.isEmpty())
                control->setCaption(LangString(state, section, caption, caption));
        });
    }
}

void translateGridColumns(const ProgramState& state, const QString& section, ui::Form& window) {
    auto* grid = window.find<ui::DataGrid>(QStringLiteral("DataGrid1"));
    if (grid == nullptr)
        return;
    // Columns count from 0, the toolbar buttons further down from 1.
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        const QString caption = grid->Column(i).caption;
        if (!caption.isEmpty())
            grid->setColumnCaption(i, LangString(state, section, caption, caption));
    }
}

} // namespace

QString WindowSection(const QString& windowName) {
    for (const auto& [name, section] : kWindowSections)
        if (name == windowName)
            return section.toString();
    return {};
}

void TranslateForm(const ProgramState& state, ui::Form& window) {
    const QString section = WindowSection(window.objectName());
    // Leaving before the first lookup also keeps LangString from writing entries under an empty
    // section name.
    if (section.isEmpty())
        return;
    window.setCaption(LangString(state, section, kCaptionKey, window.Caption()));
    translateControls(state, section, window);
    if (window.objectName() == u"Glowna")
        TranslateGlownaExtras(state, window);
    else if (window.objectName() == u"Cykl")
        TranslateCyklGrid(state, window);
}

void TranslateGlownaExtras(const ProgramState& state, ui::Form& window) {
    // The section comes from the fixed name, not from the window, so a direct call uses D4 too.
    const QString section = WindowSection(QStringLiteral("Glowna"));
    translateGridColumns(state, section, window);
    auto* toolbar = window.find<ui::Toolbar>(QStringLiteral("Toolbar1"));
    if (toolbar == nullptr)
        return;
    for (int i = 1; i <= toolbar->ButtonCount(); ++i) {
        ui::ToolbarButton* button = toolbar->Buttons(i);
        const bool plainOrCheck = button->Style() == ui::ButtonStyle::Default ||
                                  button->Style() == ui::ButtonStyle::Check;
        const QString tip = button->ToolTipText();
        // Looking up only these tips keeps the texts of other button styles out of the language
        // file.
        if (plainOrCheck && !tip.isEmpty())
            button->setToolTipText(LangString(state, section, tip, tip));
    }
}

void TranslateCyklGrid(const ProgramState& state, ui::Form& window) {
    translateGridColumns(state, WindowSection(QStringLiteral("Cykl")), window);
}

void TranslateReport(const ProgramState& state, report::DataReport& report) {
    const QString section = QStringLiteral("Rp1");
    // Each step is guarded alone, so a failing title or label does not stop the rest.
    rt::ignoringErrors([&] {
        report.setCaption(LangString(state, section, QStringLiteral("RP1_N"), report.Caption()));
    });
    for (report::Section& band : report.sections()) {
        for (report::Control& control : band.controls()) {
            if (!control.hasCaption() || control.caption.isEmpty())
                continue;
            rt::ignoringErrors([&] {
                control.caption = LangString(state, section, control.caption, control.caption);
            });
        }
    }
}

} // namespace modOpisyDodatkowe
