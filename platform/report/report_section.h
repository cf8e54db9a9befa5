#pragma once
// One band of a report: its kind, name, height in twips and controls in design order.
#include "platform/report/report_control.h"

#include <QString>

#include <vector>

namespace report {

enum class SectionKind { ReportHeader, PageHeader, Detail, PageFooter, ReportFooter };

class Section {
public:
    Section(SectionKind kind, QString name, int height)
        : m_kind(kind), m_name(std::move(name)), m_height(height) {}

    SectionKind kind() const { return m_kind; }
    const QString& name() const { return m_name; }
    int Height() const { return m_height; }

    Control& add(Control control);
    // A control by name, without regard to case; fails with "Subscript out of range" (9) when
    // the band has none of that name.
    Control& Controls(const QString& name);
    std::vector<Control>& controls() { return m_controls; }
    const std::vector<Control>& controls() const { return m_controls; }

private:
    SectionKind m_kind;
    QString m_name;
    int m_height;
    std::vector<Control> m_controls;
};

} // namespace report
