#pragma once
// The water-vapour-permeability view: handed a series, it replays the series into two point
// charts and then follows it, plotting every item added later. The upper chart shows each
// item's rate of change against its number, with the average rate as a line and a band one
// deviation high around it; the lower chart the deviation of the rates as it stood when each
// item was added. Its texts are its design texts; it is not translated.
#include "app/series/c_seria.h"
#include "platform/ui/form.h"

#include <QPointer>

class MyWykres;
class QScrollBar;
class QStatusBar;

namespace ui {
class CheckBox;
class CommandButton;
class RollUpButton;
class RollUpPanel;
class TextProgressBar;
} // namespace ui

class frmWagosuszarka : public ui::Form, public WeightedMeteringSink {
    Q_OBJECT
public:
    frmWagosuszarka();
    ~frmWagosuszarka() override;

    // Controls, in the design's control order.
    ui::RollUpPanel* pnlObliczenia;
    QScrollBar* VyMax;
    QScrollBar* VyMin;
    ui::CommandButton* Command1;
    ui::CheckBox* chkDrawLine;
    ui::RollUpButton* Zwijacz;
    ui::RollUpPanel* pnlWykres;
    MyWykres* MyWykres1;
    ui::TextProgressBar* prsImport;
    ui::RollUpPanel* pnlSeria;
    MyWykres* MyWykres2;
    ui::RollUpButton* cmdZwijaczSeria;
    QStatusBar* StatusBar1;

    // Shows the window, attaches the series and replays its items into the charts. Errors of
    // the model or the charts reach the caller.
    void SetSerial(cSeria& oSeria);
    // Adds the item to both charts.
    void Seria_WeightedMetering(const cPomiar& Pomiar) override;
    // The attached series, or nullptr.
    cSeria* Seria() const { return m_Seria; }

    void chkDrawLine_Click();
    void Command1_Click();
    void VyMax_Change();
    void VyMin_Change();
    void pnlSeria_Resize();
    void pnlWykres_Resize();
    void Zwijacz_Click(bool state);
    void cmdZwijaczSeria_Click(bool state);

protected:
    void Form_Resize() override;
    // Closing the window ends the attachment.
    void Form_Unload(int& Cancel) override;
    void showEvent(QShowEvent* event) override;

private:
    void detach();
    // The scroll bars narrow the upper chart's y range from the series' own.
    void zoomUpperChart();

    QPointer<cSeria> m_Seria;
};
