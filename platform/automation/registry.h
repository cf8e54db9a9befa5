#pragma once
// The per-user registry file: an INI file whose sections are key paths and whose value "@" is
// a key's default value. Keys and value names compare without regard to case, as registry keys
// do. Every call reads the file afresh and every change rewrites it whole.
#include <QString>

#include <optional>

namespace automation::registry {

// ${XDG_CONFIG_HOME:-$HOME/.config}/automation/registry.ini
QString filePath();

std::optional<QString> value(const QString& key, const QString& name = QStringLiteral("@"));
bool setValue(const QString& key, const QString& name, const QString& value);
// Removes the key and every key below it.
bool deleteTree(const QString& key);

} // namespace automation::registry
