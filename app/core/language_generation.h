#pragma once
// The generation pass: fills the language file with every text of the program at once, for a
// translator to work on, and then ends the program.
#include <QString>

#include <functional>
#include <vector>

struct ProgramState;

namespace report {
class DataReport;
}

namespace ui {
class Form;
}

// The windows the generation pass translates; each window adds itself with a function that
// loads it (running its own load) and gives it back. The printed report is added the same way.
class TranslatedWindows {
public:
    using Loader = std::function<ui::Form&()>;
    using ReportLoader = std::function<report::DataReport&()>;

    void add(const QString& name, Loader load);
    // The loader of the window with that name, nullptr when none was added.
    const Loader* find(const QString& name) const;
    void setReport(ReportLoader load) { m_report = std::move(load); }
    const ReportLoader& report() const { return m_report; }

private:
    struct Entry {
        QString name;
        Loader load;
    };
    std::vector<Entry> m_windows;
    ReportLoader m_report;
};

namespace Module1 {

// Deletes opisy.ini and writes "ok"="n" into its empty-named section, builds the message table,
// translates the printed report, translates the windows of the pass that exist in their fixed order
// (each is loaded first), switches the language file's "ok" flag off so the next start runs the
// program, and then calls endProgram, which must end the program without unloading any window.
void GenerujPlikJezykowy(ProgramState& state, const TranslatedWindows& windows,
                         const std::function<void()>& endProgram);

} // namespace Module1
