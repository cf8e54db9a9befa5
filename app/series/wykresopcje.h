#pragma once
// The chart options window: the value axis (automatic, or a fixed minimum and maximum) and the
// last-weighings mode (count and the two limit lines). Saving checks the boxes, stores the
// seven settings together, points the chart's rows at the matching query and redraws an open
// chart. Opened modal.
#include "platform/ui/form.h"

class ChartHost;
struct ProgramState;

namespace db {
class DataControl;
}

namespace ui {
class CheckBox;
class CommandButton;
class Frame;
class Label;
class TextBox;
} // namespace ui

class Wykresopcje : public ui::Form {
    Q_OBJECT
public:
    Wykresopcje(ProgramState& state, db::DataControl& Adodc3, ChartHost& host);

    ui::Frame* Frame1;
    ui::CheckBox* Check1;
    ui::Label* Label1;
    ui::TextBox* Text1;
    ui::Label* Label2;
    ui::TextBox* Text2;
    ui::Frame* Frame2;
    ui::CheckBox* chkLiczba;
    ui::Label* Label5;
    ui::TextBox* txtLiczba;
    ui::Label* Label4;
    ui::TextBox* txtMin;
    ui::Label* Label3;
    ui::TextBox* txtMax;
    ui::CommandButton* Command1;
    ui::CommandButton* Command2;

    void Check1_Click();
    void chkLiczba_Click();
    // Save.
    void Command1_Click();
    // Cancel.
    void Command2_Click();

protected:
    void Form_Load() override;

private:
    void connectHandlers();

    ProgramState& m_state;
    db::DataControl& m_Adodc3;
    ChartHost& m_host;
};
