#pragma once
// The About window, shown without blocking: the application title and version, a company line,
// a warning against unauthorised copying, and buttons that open the web address of the setting
// "WebSite" in the browser and start the system-information program. It closes itself as soon
// as another window of the program becomes active. It is never translated.
#include "platform/registry/registry.h"
#include "platform/ui/form.h"

#include <array>

struct ProgramState;

namespace ui {
class CommandButton;
class FlatButton;
class Label;
class Line;
class PictureBox;
} // namespace ui

class frmAbout : public ui::Form {
    Q_OBJECT
public:
    explicit frmAbout(const ProgramState& state);

    ui::PictureBox* picIcon;
    ui::Label* lblTitle;
    ui::Label* lblVersion;
    ui::Label* lblDescription;
    std::array<ui::Line*, 2> Line1;
    ui::Label* lblDisclaimer;
    ui::FlatButton* cmdWebSite;
    ui::CommandButton* cmdOK;
    ui::CommandButton* cmdSysInfo;

    // Starts the system-information program, or tells that it is unavailable.
    void StartSysInfo();
    // Reads one string value of the registry into KeyVal; true when it was read.
    bool GetKeyValue(win32::HKEY KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                     QString& KeyVal);

protected:
    void Form_Load() override;
    void Form_Deactivate() override;

private:
    void cmdWebSite_Click();

    const ProgramState& m_state;
};
