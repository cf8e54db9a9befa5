/*
 * Keeps registry keys and values as text in one INI file and offers them through C++ functions and
 * a C-style API. The Reg functions check their pointers, convert from UTF-8 and call setValue,
 * deleteTree or value. Those parse the file into a list of sections, and the two that change
 * something edit the list and write it back. No state is kept in memory between calls, so the file
 * is the only thing callers share.
 */
#include "platform/automation/registry.h"

#include "platform/automation/automation.h"
#include "platform/core/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>
#include <utility>
#include <vector>

namespace automation::registry {

namespace {

struct Section {
    QString key;
    std::vector<std::pair<QString, QString>> values;
};

// A file that cannot be opened, such as one not yet created, reads as an empty registry. Comments
// and blank lines are not kept in the sections, so the next write drops them.
std::vector<Section> readFile() {
    std::vector<Section> sections;
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return sections;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections.push_back({line.mid(1, line.size() - 2), {}});
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips lines with no equals sign (-1) or with an empty name (0), and values that come
        // before the first section header.
        if (equals <= 0 || sections.empty())
            continue;
        // Splits at the first equals sign only, so "@=a=b" gives the name "@" and the value "a=b".
        sections.back().values.emplace_back(line.left(equals).trimmed(), line.mid(equals + 1));
    }
    return sections;
}

bool writeFile(const std::vector<Section>& sections) {
    const QString path = filePath();
    // QSaveFile does not create missing folders, so the path has to exist before the open below.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QString text;
    for (const Section& section : sections) {
        // A key without values is not stored, so it is gone at the next read.
        if (section.values.empty())
            continue;
        text += QLatin1Char('[') + section.key + QStringLiteral("]\n");
        for (const auto& [name, value] : section.values)
            text += name + QLatin1Char('=') + value + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return rt::CommitWhole(file);
}

bool sameKey(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString filePath() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/automation/registry.ini");
}

std::optional<QString> value(const QString& key, const QString& name) {
    for (const Section& section : readFile()) {
        if (!sameKey(section.key, key))
            continue;
        for (const auto& [valueName, text] : section.values)
            if (sameKey(valueName, name))
                return text;
    }
    return std::nullopt;
}

bool setValue(const QString& key, const QString& name, const QString& value) {
    std::vector<Section> sections = readFile();
    Section* section = nullptr;
    for (Section& candidate : sections)
        if (sameKey(candidate.key, key))
            section = &candidate;
    if (section == nullptr) {
        sections.push_back({key, {}});
        // Taken after the push, because growing the vector may move its elements.
        section = &sections.back();
    }
    for (auto& [valueName, text] : section->values) {
        if (sameKey(valueName, name)) {
            // Replaces only the text; the name and the key keep the spelling they were first
            // stored with.
            text = value;
            return writeFile(sections);
        }
    }
    section->values.emplace_back(name, value);
    return writeFile(sections);
}

bool deleteTree(const QString& key) {
    std::vector<Section> sections = readFile();
    // The trailing backslash limits the match to real subkeys: deleting A\B also removes A\B\C but
    // keeps A\BC. A key that does not exist still counts as success if the file can be written.
    const QString below = key + QLatin1Char('\\');
    std::erase_if(sections, [&](const Section& section) {
        return sameKey(section.key, key) || section.key.startsWith(below, Qt::CaseInsensitive);
    });
    return writeFile(sections);
}

} // namespace automation::registry

using namespace automation;

HRESULT RegSetValueText(const char* key, const char* name, const char* value) {
    if (key == nullptr || name == nullptr || value == nullptr)
        return E_INVALIDARG;
    return registry::setValue(QString::fromUtf8(key), QString::fromUtf8(name),
                              QString::fromUtf8(value))
               ? S_OK
               : E_FAIL;
}

HRESULT RegDeleteTree(const char* key) {
    if (key == nullptr)
        return E_INVALIDARG;
    return registry::deleteTree(QString::fromUtf8(key)) ? S_OK : E_FAIL;
}

// The capacity counts the closing zero: a value of 5 UTF-8 bytes needs 6. When the value does not
// fit, the buffer is left untouched; when it is not found, the buffer becomes the empty text and
// the result is S_FALSE, which is not a failure code.
HRESULT RegGetValueText(const char* key, const char* name, char* buffer, UINT capacity) {
    if (key == nullptr || name == nullptr || buffer == nullptr || capacity == 0)
        return E_INVALIDARG;
    const auto found = registry::value(QString::fromUtf8(key), QString::fromUtf8(name));
    if (!found) {
        buffer[0] = 0;
        return S_FALSE;
    }
    const QByteArray utf8 = found->toUtf8();
    if (static_cast<UINT>(utf8.size()) >= capacity)
        return E_INVALIDARG;
    // The extra byte is the terminating zero that QByteArray keeps after its data.
    std::memcpy(buffer, utf8.constData(), static_cast<size_t>(utf8.size()) + 1);
    return S_OK;
}
