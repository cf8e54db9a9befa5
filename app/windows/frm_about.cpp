/*
 * Builds the window with fixed texts, then fills in those that depend on the program state when it
 * loads. The web button's caption doubles as the storage of the address: Form_Load writes it and
 * the click handler reads it back. StartSysInfo looks for the program in two registry places
 * through GetKeyValue and falls back to a message.
 */
#include "app/windows/frm_about.h"

#include "app/core/program_settings.h"
#include "app/core/program_state.h"
#include "app/windows/glowna_images.h"
#include "app/windows/version.h"
#include "platform/core/ansi_text.h"
#include "platform/shell/shell.h"
#include "platform/ui/command_button.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flat_button.h"
#include "platform/ui/image_list.h"
#include "platform/ui/label.h"
#include "platform/ui/line.h"
#include "platform/ui/picture_box.h"

#include <QFileInfo>

namespace {

const QString kSystemInformationKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kSystemInformationFolderKey =
    QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
// Begins with a slash because it is appended directly to the folder read from the registry.
const QString kSystemInformationProgram = QStringLiteral("/MSINFO32.EXE");
// The setting is expected to hold the address without its scheme, since this is always put in
// front.
const QString kWebScheme = QStringLiteral("https://");
// A value longer than this many bytes makes the query fail, and GetKeyValue then reports it as not
// read.
constexpr win32::DWORD kValueBufferSize = 1024;
// The balance of the main window's Read button, drawn large.
constexpr int kPictureImage = 8;
constexpr int kPictureSize = 32;

} // namespace

frmAbout::frmAbout(const ProgramState& state) : Form(QStringLiteral("frmAbout")), m_state(state) {
    setCaption(QStringLiteral("About"));
    setBorderStyle(ui::BorderStyle::FixedSingle);
    setClientSize(5970, 3465);
    setCentered(true);

    picIcon = add<ui::PictureBox>("picIcon", {240, 240, 540, 540});
    ui::ImageList pictures;
    AddGlownaImages(pictures);
    // The aspect ratio is kept, so a picture that is not square fills the given size in one
    // direction only.
    picIcon->setPicture(
        pictures.Picture(kPictureImage)
            .pixmap(pictures.ImageSize())
            .scaled(kPictureSize, kPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    lblTitle = add<ui::Label>("lblTitle", {1050, 240, 3885, 480});
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    // Relative to the label's default font, so a 10 point default gives a 14 point title.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    lblTitle->setFont(titleFont);
    lblVersion = add<ui::Label>("lblVersion", {1050, 780, 3885, 225});
    lblDescription = add<ui::Label>("lblDescription", {1050, 1125, 3885, 450},
                                    QStringLiteral("Laboratory weighing software"));
    Line1[0] = add<ui::Line>({QStringLiteral("Line1"), 0}, {225, 1680, 5520, 30});
    lblDisclaimer = add<ui::Label>(
        "lblDisclaimer", {255, 1830, 3870, 1020},
        QStringLiteral("Warning: this program is protected by copyright. Copying or distributing "
                       "it, in whole or in part, without the permission of its owner is "
                       "prohibited."));
    lblDisclaimer->setWordWrap(true);
    // Has no caption until Form_Load puts the address on it.
    cmdWebSite = add<ui::FlatButton>("cmdWebSite", {255, 2955, 3870, 345});
    cmdOK = add<ui::CommandButton>("cmdOK", {4245, 1830, 1500, 345}, QStringLiteral("OK"));
    cmdSysInfo = add<ui::CommandButton>("cmdSysInfo", {4245, 2280, 1500, 345},
                                        QStringLiteral("&System Info..."));
    Line1[1] = add<ui::Line>({QStringLiteral("Line1"), 1}, {225, 3345, 5520, 30});

    connect(cmdOK, &ui::CommandButton::Click, this, [this] { unload(); });
    connect(cmdSysInfo, &ui::CommandButton::Click, this, &frmAbout::StartSysInfo);
    connect(cmdWebSite, &ui::FlatButton::Click, this, &frmAbout::cmdWebSite_Click);
}

void frmAbout::Form_Load() {
    setCaption(QStringLiteral("About ") + m_state.AppTitle);
    lblVersion->setCaption(QStringLiteral("Version %1.%2.%3")
                               .arg(kVersionMajor)
                               .arg(kVersionMinor)
                               .arg(kVersionRevision));
    lblTitle->setCaption(m_state.AppTitle);
    cmdWebSite->setCaption(ReadSetting(m_state, SettingKeys::kWebSite));
}

void frmAbout::Form_Deactivate() {
    unload();
}

void frmAbout::cmdWebSite_Click() {
    // The address goes to the browser as one argument, whatever the setting holds.
    shell::OpenBrowser(kWebScheme + cmdWebSite->Caption());
}

// KeyVal is cleared first, so every failure leaves it empty and not holding an older value. Once
// the key is open, both ways out close it.
bool frmAbout::GetKeyValue(win32::HKEY KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                           QString& KeyVal) {
    KeyVal.clear();
    win32::HKEY key = nullptr;
    // The "A" functions take byte strings, so the names are converted to the ANSI code page here
    // and the value is converted back below.
    if (win32::RegOpenKeyExA(KeyRoot, ansi::fromUnicode(KeyName).constData(), 0,
                             win32::KEY_QUERY_VALUE, &key) != win32::LONG(win32::ERROR_SUCCESS))
        return false;
    QByteArray buffer(kValueBufferSize, '\0');
    // Works in both directions: it tells the call how much room there is, and comes back as the
    // number of bytes written.
    win32::DWORD size = kValueBufferSize;
    win32::DWORD type = 0;
    const win32::LONG result =
        win32::RegQueryValueExA(key, ansi::fromUnicode(SubKeyRef).constData(), nullptr, &type,
                                reinterpret_cast<win32::BYTE*>(buffer.data()), &size);
    if (result != win32::LONG(win32::ERROR_SUCCESS)) {
        win32::RegCloseKey(key);
        return false;
    }
    // Cuts off the unused rest of the buffer. Registry strings usually include their closing zero
    // in the size, so "C:\A" comes back as 5 bytes and loses one more to leave 4; a value stored
    // without the zero is kept whole.
    buffer.truncate(static_cast<qsizetype>(size));
    if (buffer.endsWith('\0'))
        buffer.chop(1);
    KeyVal = ansi::toUnicode(buffer);
    win32::RegCloseKey(key);
    return true;
}

// The second key is consulted only when the first value cannot be read. A path that was read but
// would not start goes straight to the message.
void frmAbout::StartSysInfo() {
    QString path;
    if (GetKeyValue(win32::HKEY_LOCAL_MACHINE, kSystemInformationKey, QStringLiteral("PATH"),
                    path)) {
        if (shell::StartProgram(path))
            return;
    } else if (GetKeyValue(win32::HKEY_LOCAL_MACHINE, kSystemInformationFolderKey,
                           QStringLiteral("MSINFO"), path) &&
               QFileInfo::exists(path + kSystemInformationProgram)) {
        if (shell::StartProgram(path + kSystemInformationProgram))
            return;
    }
    // Reached when neither value could be read, when the program file is not in the folder, or
    // when starting it failed.
    ui::MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), ui::vbOKOnly,
               m_state.AppTitle);
}
