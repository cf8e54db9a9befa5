/*
 * Fills the language file by running the normal translation over what is registered: LangString
 * writes a text it does not find, so loading and translating a window is enough. TranslatedWindows
 * holds the loaders, and GenerujPlikJezykowy runs them one by one before it ends the program.
 */
#include "app/core/language_generation.h"

#include "app/core/form_translation.h"
#include "app/core/ini_file.h"
#include "app/core/language.h"
#include "app/core/message_table.h"
#include "app/core/program_state.h"

#include <QFile>
#include <QStringView>

namespace {

// The windows in the order the pass translates them.
constexpr QStringView kPassOrder[] = {
    u"Glowna", u"Cykl",     u"Film",   u"frmObjetoscNurnika", u"Nowy",        u"Opcje", u"Pasek",
    u"Raport", u"Startowa", u"Wykres", u"Wykresopcje",        u"Zakonczenie",
};

const QString kFlagKey = QStringLiteral("ok");
const QString kFlagOff = QStringLiteral("n");

} // namespace

void TranslatedWindows::add(const QString& name, Loader load) {
    m_windows.push_back({name, std::move(load)});
}

// The pointer leads into the vector, so a later add can make it invalid. Of two entries with one
// name the first wins.
const TranslatedWindows::Loader* TranslatedWindows::find(const QString& name) const {
    for (const Entry& entry : m_windows)
        if (entry.name == name)
            return &entry.load;
    return nullptr;
}

namespace Module1 {

void GenerujPlikJezykowy(ProgramState& state, const TranslatedWindows& windows,
                         const std::function<void()>& endProgram) {
    const QString opisy = state.ProgramFolder + QStringLiteral("/opisy.ini");
    QFile::remove(opisy);
    INI::WriteINI(opisy, QString(), kFlagKey, kFlagOff);

    modOpisyDodatkowe::LoadKomunikaty(state);
    // The first call fetches the loader, empty when none was set; the second pair of parentheses
    // runs it.
    if (windows.report())
        modOpisyDodatkowe::TranslateReport(state, windows.report()());
    // The table sets the order, whatever the order of add; a name without a loader is skipped.
    for (const QStringView name : kPassOrder)
        if (const auto* load = windows.find(name.toString()))
            modOpisyDodatkowe::TranslateForm(state, (*load)());

    // Left on, the flag would make every later start run the pass again and end at once.
    INI::WriteINI(modOpisyDodatkowe::LanguageFilePath(state), QString(), kFlagKey, kFlagOff);
    endProgram();
}

} // namespace Module1
