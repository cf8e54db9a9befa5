#pragma once
// The chart window: the masses of the current series as a chart (all of them, or the last ones
// between two limit lines), a caption the user types under it, and the stored calibration
// report under that. Right-click opens a popup that prints the window; ESC closes it.
#include "platform/ui/form.h"

#include <optional>

struct DataControls;
struct ProgramState;

namespace db {
class RecordsetModel;
}

namespace ui {
class Chart;
class Label;
class MenuItem;
class TextBox;
} // namespace ui

class Wykres : public ui::Form {
    Q_OBJECT
public:
    // Window heights with and without a stored calibration report.
    static constexpr int kHeightWithReport = 8760;
    static constexpr int kHeightWithoutReport = 6200;

    Wykres(ProgramState& state, DataControls& data);

    ui::MenuItem* mnu;
    ui::MenuItem* mnudrukuj;
    ui::Chart* MSChart1;
    ui::TextBox* txtPodpis;
    ui::Label* lblRaport;

    // Puts the stored calibration report into lblRaport (RaportDoWykresu of the main window).
    void RaportDoWykresu();
    // Prints the window's image on the default printer.
    void mnudrukuj_Click();

    // The chart's rows in all-weighings mode: the rows of Adodc3 as a table.
    db::RecordsetModel* chartRows() const { return m_chartRows; }

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_MouseDown(int Button, int Shift, double X, double Y) override;

private:
    std::optional<QString> storedReport() const;
    void openPopupOnRightButton(int Button);

    ProgramState& m_state;
    DataControls& m_data;
    db::RecordsetModel* m_chartRows;
};
