#pragma once
// The keys of the settings file ustawienia.ini with the defaults their readers pass. A key that
// two readers read with different defaults (or spellings) has one constant per reader.
#include <QStringView>

struct SettingKey {
    QStringView section;
    QStringView key;
    QStringView defaultValue;
};

namespace SettingKeys {

inline constexpr QStringView kFileName = u"ustawienia.ini";

// Section "ustawienia".
inline constexpr SettingKey kNrWagi{u"ustawienia", u"Nr_wagi", u"1"};
// Read at start-up; both readers spell the key with a leading blank.
inline constexpr SettingKey kLanguage{u"ustawienia", u" language", u"Deutsch.lag"};
// Read by the language window to show the current file name.
inline constexpr SettingKey kLanguageShown{u"ustawienia", u" language", u"0"};
inline constexpr SettingKey kMasaFormat{u"ustawienia", u"MasaFormat", u"#0.0000"};
// Read by the options window, which spells the key with a trailing blank.
inline constexpr SettingKey kMasaFormatOptions{u"ustawienia", u"MasaFormat ", u"#0.00000"};
inline constexpr SettingKey kSpeed{u"ustawienia", u"Speed", u"9600"};
inline constexpr SettingKey kComm{u"ustawienia", u"Comm", u"1"};
// A fixed address of a private network; the user sets the balance's own in the options.
inline constexpr SettingKey kHostIP{u"ustawienia", u"HostIP", u"192.168.0.100"};
inline constexpr SettingKey kHostPort{u"ustawienia", u"HostPort", u"4001"};
inline constexpr SettingKey kType{u"ustawienia", u"Type", u"2"};
inline constexpr SettingKey kMax{u"ustawienia", u"max", u"0"};
inline constexpr SettingKey kMin{u"ustawienia", u"min", u"0"};
inline constexpr SettingKey kWartMax{u"ustawienia", u"wart_max", u"0"};
inline constexpr SettingKey kWartMin{u"ustawienia", u"wart_min", u"0"};
inline constexpr SettingKey kPomiarShowNote{u"ustawienia", u"pomiarShowNote", u"0"};
inline constexpr SettingKey kPomiarShowSave{u"ustawienia", u"pomiarShowSave", u"0"};
// The web address the About window's button shows and opens, without its scheme.
inline constexpr SettingKey kWebSite{u"ustawienia", u"WebSite", u"www.example.com"};

// Section "EXPORT".
inline constexpr SettingKey kFastExportEnabled{u"EXPORT", u"fastExportEnabled", u"0"};
inline constexpr SettingKey kFastExportFileName{u"EXPORT", u"fastExportFileName",
                                                u"FastExportFile"};

// Section "COMMANDS".
inline constexpr SettingKey kCmdSendUnstable{u"COMMANDS", u"CMD_SEND_UNSTABLE", u"SI"};
inline constexpr SettingKey kCmdSendStable{u"COMMANDS", u"CMD_SEND_STABLE", u"S"};

} // namespace SettingKeys
