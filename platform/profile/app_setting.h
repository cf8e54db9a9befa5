#pragma once
// The per-user application settings store: texts kept by application title, section and key in
// the INI file Pomiar/settings.ini of the user's configuration folder, in sections named
// "<title>\<section>" (for example "[Pomiar [1]\Setup\Cykl]"). Texts are kept in the ANSI code
// page, on one line each.
#include <QString>

namespace AppSetting {

// The settings file of the current user.
QString filePath();

// The text stored under the title, section and key, or "" when nothing is stored.
QString read(const QString& appTitle, const QString& section, const QString& key);

// Stores the text under the title, section and key; the text reads back exactly as saved.
void save(const QString& appTitle, const QString& section, const QString& key,
          const QString& value);

} // namespace AppSetting
