#pragma once
// The calibration-report window: collects the text the balance sends while it is open (every
// received frame is appended), cleans it up, and stores it with the series, saves it as a text
// file or prints it. Opened modal.
#include "platform/ui/form.h"

class ChartHost;
struct DataControls;
struct ProgramState;

namespace ui {
class CommandButton;
class CommonDialog;
class FlatButton;
class Label;
class PictureBox;
class ScrollBar;
} // namespace ui

class Raport : public ui::Form {
    Q_OBJECT
public:
    Raport(ProgramState& state, DataControls& data, ChartHost& host);

    ui::PictureBox* Picture1;
    ui::Label* lblRaport;
    ui::ScrollBar* VScroll1;
    ui::FlatButton* cmdSaveAs;
    ui::CommandButton* Command1;
    ui::CommandButton* Command3;
    ui::CommandButton* Command2;
    ui::CommonDialog* CommonDialog1;

    // Appends a received frame, its CR LF included, to the report text.
    void AppendToReport(const QString& frame);

    void lblRaport_Change();
    void VScroll1_Change();
    // Stores the report with the series.
    void Command1_Click();
    // Closes the window.
    void Command2_Click();
    // Prints the report.
    void Command3_Click();
    // Saves the report as a text file.
    void cmdSaveAs_Click();

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void UpdateScroll();
    void connectHandlers();

    ProgramState& m_state;
    DataControls& m_data;
    ChartHost& m_host;
};
