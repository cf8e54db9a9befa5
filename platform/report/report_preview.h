#pragma once
// The preview window of a report: one page at a time, with buttons to print, to move between
// pages and to zoom. Not modal; it closes when its report goes.
#include <QPointer>
#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;

namespace report {

class DataReport;

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(DataReport& report);

    // Shows the window at the report's place with its first page.
    void showFirstPage();
    void showPage(int index);
    int currentPage() const { return m_current; }
    // Prints the report on the default printer; a failure is told as the report says.
    void print();

private:
    void render();

    // The report may go while a box of this window is open.
    QPointer<DataReport> m_report;
    QAction* m_first;
    QAction* m_previous;
    QAction* m_next;
    QAction* m_last;
    QLabel* m_pageNumber;
    QComboBox* m_zoom;
    QScrollArea* m_scroll;
    QLabel* m_page;
    int m_current = 0;
};

} // namespace report
