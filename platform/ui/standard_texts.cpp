/*
 * Swaps the application's one installed Qt translator for that of a language given by its native
 * name. The old translator goes before the lookup starts, so both failing returns leave none of
 * ours installed.
 */
#include "platform/ui/standard_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <optional>

namespace ui {

namespace {

std::optional<QLocale> localeNamed(const QString& languageName) {
    // Locales of one language in several territories share the native name; the first match is
    // taken.
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory))
        if (locale.nativeLanguageName().compare(languageName, Qt::CaseInsensitive) == 0)
            return locale;
    return std::nullopt;
}

} // namespace

bool useStandardTextsOf(const QString& languageName) {
    // Kept here because installTranslator takes no ownership: the translator must outlive its use
    // by the application.
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    const std::optional<QLocale> locale = localeNamed(languageName);
    if (!locale)
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(*locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}

} // namespace ui
