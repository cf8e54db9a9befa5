/*
 * Draws a series in two charts, the rates above and their running deviation below. SetSerial binds
 * the window to a series and replays the items it already holds through the same handler that
 * later adds reach by way of the advised sink. The scroll bars narrow the upper chart's value
 * range, and the resize handlers refit panels and charts to each other. m_Seria ties these
 * together: the handlers that draw from it test it first, and detach clears it.
 */
#include "app/series/frm_wagosuszarka.h"

#include "app/series/my_wykres.h"
#include "platform/core/locale_number.h"
#include "platform/core/pump_messages.h"
#include "platform/core/runtime_error.h"
#include "platform/ui/check_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/msgbox_style.h"
#include "platform/ui/roll_up.h"
#include "platform/ui/text_progress_bar.h"

#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

constexpr int kMinWidth = 7000;
constexpr int kMinHeight = 6000;
constexpr int kScrollMax = 32767;
// Roll-up buttons sit at the right end of their panel's title.
constexpr int kRollUpButtonSize = 16;

// A handler the user runs: a run-time error is shown and the program goes on.
template <class Body> void reportingErrors(Body&& body) {
    try {
        body();
    } catch (const rt::RuntimeError& error) {
        ui::MsgBox(rt::errorText(error), ui::vbCritical);
    }
}

// The place follows from the panel's width, so it must be set again after every resize: a panel
// 400 pixels wide puts the button at x = 380.
void keepInTitle(ui::RollUpPanel* panel, ui::RollUpButton* button) {
    button->setGeometry(panel->width() - kRollUpButtonSize - 4, 2, kRollUpButtonSize,
                        kRollUpButtonSize);
    button->raise();
}

QScrollBar* verticalScrollBar(QScrollBar* bar) {
    bar->setOrientation(Qt::Vertical);
    bar->setRange(0, kScrollMax);
    bar->setValue(0);
    return bar;
}

} // namespace

frmWagosuszarka::frmWagosuszarka() : Form(QStringLiteral("frmWagosuszarka")) {
    setCaption(QStringLiteral("Wagosuszarka - przepuszczalnosc pary wodnej"));
    setBorderStyle(ui::BorderStyle::Sizable);
    setClientSize(7755, 8910);
    // The panels share the client area above the status bar.
    auto* layout = new QVBoxLayout(client());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* panels = new QWidget(client());
    layout->addWidget(panels, 1);

    pnlObliczenia = addIn<ui::RollUpPanel>(panels, "pnlObliczenia", {0, 0, 7755, 1665});
    pnlObliczenia->setTitle(QStringLiteral("Wyliczenia"));
    pnlObliczenia->setDock(ui::Dock::Top);
    VyMax = verticalScrollBar(addIn<QScrollBar>(pnlObliczenia, "VyMax", {120, 330, 255, 1215}));
    VyMin = verticalScrollBar(addIn<QScrollBar>(pnlObliczenia, "VyMin", {435, 330, 255, 1215}));
    // Value 0 of VyMin sits at the bottom: its thumb rises with the chart's lower limit.
    VyMin->setInvertedAppearance(true);
    Command1 = addIn<ui::CommandButton>(pnlObliczenia, "Command1", {900, 360, 1215, 375},
                                        QStringLiteral("Command1"));
    chkDrawLine = addIn<ui::CheckBox>(pnlObliczenia, "chkDrawLine", {900, 900, 1695, 255},
                                      QStringLiteral("Pokaz linie"));
    Zwijacz = addIn<ui::RollUpButton>(pnlObliczenia, "Zwijacz");

    // No dock is set for this panel; Form_Resize stretches it down to the top of pnlSeria.
    pnlWykres = addIn<ui::RollUpPanel>(panels, "pnlWykres", {0, 1665, 7755, 1665});
    pnlWykres->setTitle(QStringLiteral("Wykres"));
    MyWykres1 = addIn<MyWykres>(pnlWykres, "MyWykres", {15, 300, 7710, 1335});
    prsImport = addIn<ui::TextProgressBar>(pnlWykres, "prsImport", {15, 300, 7710, 255});
    prsImport->setText(QStringLiteral("Progres importu"));
    prsImport->hide();

    pnlSeria = addIn<ui::RollUpPanel>(panels, "pnlSeria", {0, 0, 7755, 3210});
    pnlSeria->setTitle(QStringLiteral("Seria pomiarowa"));
    pnlSeria->setDock(ui::Dock::Bottom);
    MyWykres2 = addIn<MyWykres>(pnlSeria, "MyWykres2", {15, 300, 7710, 2880});
    cmdZwijaczSeria = addIn<ui::RollUpButton>(pnlSeria, "cmdZwijaczSeria");

    StatusBar1 = addIn<QStatusBar>(client(), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);

    connect(pnlObliczenia, &ui::RollUpPanel::Resize, this,
            [this] { keepInTitle(pnlObliczenia, Zwijacz); });
    connect(pnlSeria, &ui::RollUpPanel::Resize, this, [this] {
        keepInTitle(pnlSeria, cmdZwijaczSeria);
        pnlSeria_Resize();
    });
    connect(pnlWykres, &ui::RollUpPanel::Resize, this, &frmWagosuszarka::pnlWykres_Resize);
    connect(chkDrawLine, &ui::CheckBox::Click, this, &frmWagosuszarka::chkDrawLine_Click);
    connect(Command1, &ui::CommandButton::Click, this, &frmWagosuszarka::Command1_Click);
    // The bars are connected only after they have their range and value, so building the window
    // triggers no zoom.
    connect(VyMax, &QScrollBar::valueChanged, this, &frmWagosuszarka::VyMax_Change);
    connect(VyMin, &QScrollBar::valueChanged, this, &frmWagosuszarka::VyMin_Change);
    connect(Zwijacz, &ui::RollUpButton::Toggled, this, &frmWagosuszarka::Zwijacz_Click);
    connect(cmdZwijaczSeria, &ui::RollUpButton::Toggled, this,
            &frmWagosuszarka::cmdZwijaczSeria_Click);
    // Places the buttons once by hand, as the connections above act only on later resizes.
    keepInTitle(pnlObliczenia, Zwijacz);
    keepInTitle(pnlSeria, cmdZwijaczSeria);
}

// The series keeps a plain pointer to this sink, so it must be unadvised before the window is
// gone.
frmWagosuszarka::~frmWagosuszarka() {
    detach();
}

// A second call finds m_Seria null and does nothing, so unloading and destruction may both come
// here.
void frmWagosuszarka::detach() {
    if (m_Seria != nullptr)
        m_Seria->Unadvise(*this);
    m_Seria = nullptr;
}

void frmWagosuszarka::Form_Unload(int&) {
    detach();
}

void frmWagosuszarka::SetSerial(cSeria& oSeria) {
    Show();
    // Events waiting after Show are handled before the new series is bound, so handlers they run
    // still see the former series or none.
    PumpMessages();
    detach();
    m_Seria = &oSeria;
    // Advised before the replay, so the window goes on following the series even if an item fails
    // to draw.
    oSeria.Advise(*this);

    prsImport->setText(QStringLiteral("Prosze czekac - trwa importowanie serii pomiarowej"));
    prsImport->resize(pnlWykres->width(), prsImport->height());
    prsImport->show();
    prsImport->setMax(oSeria.Count());
    // A failing item ends the replay with its error; the bar does not stay behind.
    const std::unique_ptr<ui::TextProgressBar, void (*)(ui::TextProgressBar*)> hideBar(
        prsImport, [](ui::TextProgressBar* bar) { bar->hide(); });
    std::int32_t i = 0;
    // This is the series' own vector, not a copy: nothing may be added to the series during the
    // replay, since that could invalidate the loop's iterators.
    for (const auto& item : oSeria.PomiarEnum()) {
        prsImport->setValue(++i);
        Seria_WeightedMetering(*item);
    }
}

// The point comes from the item, but the scales and the selection come from the series as it
// stands now. During a replay even the first item is thus drawn against the final range. Without a
// bound series it raises an error, which reaches the caller of SetSerial or PomiarAdd.
void frmWagosuszarka::Seria_WeightedMetering(const cPomiar& Pomiar) {
    if (m_Seria == nullptr)
        rt::raise(rt::kObjectNotSet);
    const cSeria& seria = *m_Seria;
    // Leaves one percent free to the right of the last point: 200 items give 202.
    const double right = seria.Count() * 1.01;
    const float x = static_cast<float>(LocaleNumber::toDouble(Pomiar.Key()));
    // The lower limit just under 0 keeps a deviation of 0, which the first item has, off the very
    // edge.
    MyWykres2->SetScale(0, seria.RatioMax().toDouble(), right, -0.0001);
    MyWykres2->PointAdd(x, static_cast<float>(Pomiar.CurrStdDev().toDouble()));
    MyWykres1->SetScale(0, seria.RatioMax().toDouble(), right, seria.RatioMin().toDouble());
    MyWykres1->PointAdd(x, static_cast<float>(Pomiar.IncrementRatio()));
    MyWykres1->Selection(seria.RationsAverange().toDouble(), seria.RationsStdDev(), 0,
                         seria.Count());
}

void frmWagosuszarka::chkDrawLine_Click() {
    MyWykres1->setDrawLine(chkDrawLine->Value() == 1);
}

// Sends the last item through the handler again, which also returns the upper chart to the full
// range of rates while the scroll bars keep their positions. Keys count from 1, so the key of the
// last item equals Count; an empty series must return early because Pomiar gives nullptr for "0".
void frmWagosuszarka::Command1_Click() {
    if (m_Seria == nullptr || m_Seria->Count() == 0)
        return;
    reportingErrors(
        [this] { Seria_WeightedMetering(*m_Seria->Pomiar(QString::number(m_Seria->Count()))); });
}

void frmWagosuszarka::VyMax_Change() {
    zoomUpperChart();
}

void frmWagosuszarka::VyMin_Change() {
    zoomUpperChart();
}

// Works from both bars at once, so moving one keeps the effect of the other. The zoom lasts until
// the next item arrives, when Seria_WeightedMetering sets the full range again. An empty series is
// left out because RationsAverange raises overflow for it.
void frmWagosuszarka::zoomUpperChart() {
    if (m_Seria == nullptr || m_Seria->Count() == 0)
        return;
    reportingErrors([this] {
        const cSeria& seria = *m_Seria;
        // Each bar takes up to half the series' range of rates off its own end, so the top
        // never falls below the bottom.
        const double top = seria.RatioMax().toDouble();
        const double bottom = seria.RatioMin().toDouble();
        // With rates from -2 to 6, a bar at its end value of 32767 moves its limit by 4, so VyMax
        // alone brings the top from 6 down to 2.
        const double step = (top - bottom) / (2.0 * kScrollMax);
        MyWykres1->SetScale(0, top - step * VyMax->value(), seria.Count() * 1.01,
                            bottom + step * VyMin->value());
        MyWykres1->Selection(seria.RationsAverange().toDouble(), seria.RationsStdDev(), 0,
                             seria.Count());
    });
}

void frmWagosuszarka::Form_Resize() {
    if (isMinimized())
        return;
    // resize() takes the size without the window frame, so the frame's share is taken off the
    // minimum size.
    const int frameWidth = frameGeometry().width() - width();
    const int frameHeight = frameGeometry().height() - height();
    if (Width() < kMinWidth || Height() < kMinHeight)
        resize(ui::twipsToPixels(std::max(Width(), kMinWidth)) - frameWidth,
               ui::twipsToPixels(std::max(Height(), kMinHeight)) - frameHeight);
    // Fills the gap between the two tops: 300 and 500 give a height of 200, and a negative gap
    // gives 0. Qt ignores a resize to the size a widget already has, so the calls between here and
    // pnlWykres_Resize come to rest once the height fits.
    pnlWykres->resize(pnlWykres->width(), std::max(0, pnlSeria->y() - pnlWykres->y()));
    MyWykres2->resize(MyWykres1->width(), MyWykres2->height());
}

void frmWagosuszarka::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    // A size the panels take while the window is being shown reaches them without a resize
    // event; placing the chart once everything is visible catches up.
    pnlWykres_Resize();
}

// A new height of the bottom panel moves its top edge, which sets the height of pnlWykres.
void frmWagosuszarka::pnlSeria_Resize() {
    Form_Resize();
}

void frmWagosuszarka::pnlWykres_Resize() {
    // Keeps the margins of the constructor's layout, in twips: a panel of 7755 by 1665 gives a
    // chart of 7710 by 1335, starting at 300 below the title. The chart is placed before
    // Form_Resize runs, because that copies its width to MyWykres2.
    ui::Move(MyWykres1, {ui::pixelsToTwips(pnlWykres->x()) + 15, 300,
                         ui::pixelsToTwips(pnlWykres->width()) - 45,
                         ui::pixelsToTwips(pnlWykres->height()) - 330});
    Form_Resize();
}

void frmWagosuszarka::Zwijacz_Click(bool state) {
    pnlObliczenia->Collapse(state);
    Form_Resize();
}

void frmWagosuszarka::cmdZwijaczSeria_Click(bool state) {
    pnlSeria->Collapse(state);
    // The dock is cleared and set again after the collapse and before Form_Resize, which reads
    // this panel's y() to size pnlWykres.
    pnlSeria->setDock(ui::Dock::None);
    pnlSeria->setDock(ui::Dock::Bottom);
    Form_Resize();
}
