/*
 * Adds controls to a band and finds them by name; where two share a name, the one added first is
 * found.
 */
#include "platform/report/report_section.h"

#include "platform/core/runtime_error.h"

namespace report {

Control& Section::add(Control control) {
    m_controls.push_back(std::move(control));
    // The reference holds only until the next add, which may move the vector's storage.
    return m_controls.back();
}

Control& Section::Controls(const QString& name) {
    for (Control& control : m_controls)
        if (control.name.compare(name, Qt::CaseInsensitive) == 0)
            return control;
    rt::raise(rt::kSubscriptOutOfRange);
}

} // namespace report
