#pragma once
// A reference to a report as the program holds it: created with its design on first use;
// unloading it discards the instance (and closes its preview), so the next use starts from the
// design again.
#include <functional>
#include <memory>

namespace report {

template <class T> class ReportRef {
public:
    using Factory = std::function<std::unique_ptr<T>()>;

    explicit ReportRef(Factory factory) : m_factory(std::move(factory)) {}
    ReportRef(const ReportRef&) = delete;
    ReportRef& operator=(const ReportRef&) = delete;

    T* operator->() { return &get(); }
    T& get() {
        if (m_report == nullptr)
            m_report = m_factory();
        return *m_report;
    }
    // The report when one exists, nullptr otherwise; never creates it.
    T* ifLoaded() const { return m_report.get(); }
    void unload() { m_report.reset(); }

private:
    Factory m_factory;
    std::unique_ptr<T> m_report;
};

} // namespace report
