/*
 * Moves settings between the ini file and ProgramState, and checks whether the file can be read as
 * settings at all. Reading and writing go key by key through INI; loading then passes Booleans and
 * the export file name through helpers that fall back on the key's default. SettingsFileFault
 * works apart from this, on the raw bytes of the file, and stops at the first bad line.
 */
#include "app/core/program_settings.h"

#include "app/core/file_names.h"
#include "app/core/ini_file.h"
#include "app/core/program_state.h"

#include "platform/core/locale_number.h"
#include "platform/core/runtime_error.h"

#include <QFile>

QString SettingsFilePath(const ProgramState& state) {
    return state.ProgramFolder + u'\\' + SettingKeys::kFileName.toString();
}

QString ReadSetting(const ProgramState& state, const SettingKey& key) {
    return INI::GetINI(SettingsFilePath(state), key.section.toString(), key.key.toString(),
                       key.defaultValue.toString());
}

bool WriteSetting(const ProgramState& state, const SettingKey& key, const QString& value) {
    return INI::WriteINI(SettingsFilePath(state), key.section.toString(), key.key.toString(),
                         value);
}

namespace {

// The settings file's path as this file system writes it, for messages.
QString shownSettingsPath(const ProgramState& state) {
    return QString(SettingsFilePath(state)).replace(u'\\', u'/');
}

bool isSettingLine(const QByteArray& line) {
    // The cast matters where char is signed: bytes from 0x80 up, such as accented letters, would
    // be negative and count as control characters.
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            return false;
    const QByteArray text = line.trimmed();
    return text.isEmpty() || text.startsWith(';') || text.startsWith('#') ||
           (text.startsWith('[') && text.endsWith(']')) || text.contains('=');
}

} // namespace

QString SettingLocation(const ProgramState& state, const SettingKey& key, const QString& value) {
    // Some keys are spelled with a blank at one end, such as " language"; the blank is trimmed
    // here for display only.
    return shownSettingsPath(state) + QStringLiteral(": [") + key.section.toString() +
           QStringLiteral("] ") + key.key.trimmed().toString() + u'=' + value;
}

std::optional<QString> SettingsFileFault(const ProgramState& state) {
    QFile file(QString(SettingsFilePath(state)).replace(u'\\', u'/'));
    // A file that cannot be opened gives no fault, just like a missing one.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        // The CR of a CR LF line end is below 0x20, so isSettingLine would reject the line if it
        // stayed.
        if (line.endsWith('\r'))
            line.chop(1);
        if (!isSettingLine(line))
            return shownSettingsPath(state) +
                   QStringLiteral(": line %1 is neither a [section] nor a key=value setting.")
                       .arg(i + 1);
    }
    return std::nullopt;
}

namespace mUstawienia {

namespace {

// The texts the settings file holds for a Boolean.
constexpr QStringView kTrue = u"True";
constexpr QStringView kFalse = u"False";

bool textToBoolean(const QString& text) {
    if (text.compare(kTrue, Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(kFalse, Qt::CaseInsensitive) == 0)
        return false;
    // Text that is no number raises a RuntimeError here, which BooleanSetting catches; "-1" and
    // "2" both give true.
    return LocaleNumber::toDouble(text) != 0;
}

// Saving normalises the spelling: a setting read as "1" or "true" is written back as "True".
QString booleanText(bool value) {
    return (value ? kTrue : kFalse).toString();
}

// The fallback is converted outside the try block, so the default of a Boolean key must itself be
// readable as a Boolean; the three used here have "0", which gives false.
bool BooleanSetting(const QString& text, const SettingKey& key) {
    try {
        return textToBoolean(text);
    } catch (const rt::RuntimeError&) {
        // A hand-edited value that is no Boolean must not stop the start: the key's default
        // stands in for it, and the next save writes that default back.
        return textToBoolean(key.defaultValue.toString());
    }
}

// A name of a file in a fixed folder: a text that names a folder too gives the key's default.
QString FileNameSetting(const QString& text, const SettingKey& key) {
    // An empty text is kept as it is and does not turn into the default.
    return text.isEmpty() || IsBareFileName(text) ? text : key.defaultValue.toString();
}

} // namespace

void WczytajUstawienia(ProgramState& state) {
    using namespace SettingKeys;
    state.FastExportEnabled =
        BooleanSetting(ReadSetting(state, kFastExportEnabled), kFastExportEnabled);
    state.FastExportFileName =
        FileNameSetting(ReadSetting(state, kFastExportFileName), kFastExportFileName);
    state.PomiarShowNote = BooleanSetting(ReadSetting(state, kPomiarShowNote), kPomiarShowNote);
    state.PomiarShowSave = BooleanSetting(ReadSetting(state, kPomiarShowSave), kPomiarShowSave);
    state.CmdSendUnstable = ReadSetting(state, kCmdSendUnstable);
    state.CmdSendStable = ReadSetting(state, kCmdSendStable);
}

void ZapiszUstawienia(const ProgramState& state) {
    using namespace SettingKeys;
    WriteSetting(state, kFastExportEnabled, booleanText(state.FastExportEnabled));
    WriteSetting(state, kFastExportFileName, state.FastExportFileName);
    WriteSetting(state, kPomiarShowNote, booleanText(state.PomiarShowNote));
    WriteSetting(state, kPomiarShowSave, booleanText(state.PomiarShowSave));
    WriteSetting(state, kCmdSendUnstable, state.CmdSendUnstable);
    WriteSetting(state, kCmdSendStable, state.CmdSendStable);
}

} // namespace mUstawienia
