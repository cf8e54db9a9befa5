#pragma once
// The connection dialog: how the balance is connected (no link, TCP host and port, or a serial
// port and bit rate). The caller sets the five link values, calls LoadSettings and shows it
// modally; its values and bOK tell what the user chose. It neither reads nor writes the settings
// file and does not touch the link. Its two buttons hide it, so its lists stay for the next use;
// its close box unloads it.
#include "platform/ui/form.h"

#include <QString>

#include <array>
#include <cstdint>

class CommInfoControl;
struct ProgramState;

namespace ui {
class ComboBox;
class FlatButton;
class Label;
class PictureBox;
class TextBox;
class ThemedFrame;
} // namespace ui

class frmCommSelect : public ui::Form {
    Q_OBJECT
public:
    explicit frmCommSelect(const ProgramState& state);
    ~frmCommSelect() override;

    // The dialog was closed with its save button.
    bool bOK = false;
    // Link source: 0 none, 1 TCP, 2 serial.
    std::int32_t Source = 0;
    std::int16_t PortNumber = 0;
    std::int32_t PortSpeed = 0;
    QString HostIP;
    std::int32_t HostPort = 0;

    // Fills the four lists (the ports present now, busy ones included) and shows the values.
    void LoadSettings();

    std::array<ui::Label*, 6> Label2; // heading, then the captions of the frames' boxes
    ui::ComboBox* cmbSource;
    ui::PictureBox* imgPos;
    std::array<ui::ThemedFrame*, 3> frameSource;
    ui::TextBox* txtIP;
    ui::TextBox* txtPortTCP;
    ui::ComboBox* cmbSerialPort;
    ui::ComboBox* cmbBR;
    ui::ComboBox* cmbScaleAddress;
    CommInfoControl* CommInfo1;
    ui::FlatButton* cmdOK;
    ui::FlatButton* cmdClose;

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void cmbSource_Click();
    void cmbSerialPort_Click();
    void cmbBR_Click();
    void txtIP_Change();
    void txtPortTCP_Change();
    void cmdOK_Click();
    void cmdClose_Click();
    void CommInfo1_SerialExist(int CommPort, bool IsBusy);

    const ProgramState& m_state;
};
