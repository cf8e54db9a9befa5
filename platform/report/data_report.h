#pragma once
// A banded report on a row source: report header, page header, detail (once per row), page
// footer and report footer, each with its controls. Shown in a preview window that is not modal,
// from which the user prints, or printed on the default printer. Pages are A4 in the preview;
// a print takes the printer's paper. Both leave 10 mm margins all round.
#include "platform/report/report_pages.h"
#include "platform/report/report_preview.h"
#include "platform/ui/twips.h"

#include <QObject>
#include <QPageLayout>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace db {
class Recordset;
}

namespace rt {
class RuntimeError;
}

namespace report {

class DataReport : public QObject {
    Q_OBJECT
public:
    explicit DataReport(const QString& name);
    ~DataReport() override;

    // The title of the preview window.
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    int ReportWidth() const { return m_width; }
    void setReportWidth(int twips) { m_width = twips; }
    // Where the preview window opens: its client area, in twips from the screen's top left.
    void setPreviewPlace(const ui::TwipsRect& place) { m_previewPlace = place; }
    const ui::TwipsRect& previewPlace() const { return m_previewPlace; }

    Section& addSection(SectionKind kind, const QString& name, int height);
    std::deque<Section>& sections() { return m_sections; }
    // A band by number from 1, or by name without regard to case; fails with "Subscript out of
    // range" (9) when there is none.
    Section& Sections(int index);
    Section& Sections(const QString& name);

    // The rows the detail band prints, read when the report is shown or printed.
    void setDataSource(const db::Recordset* source) { m_source = source; }

    // Reads the rows, lays out the pages and shows them in the preview window, not modal.
    void Show();
    // Prints every page on the default printer; fails with "Printer error" (482) when there is
    // no printer or it cannot be opened.
    void PrintReport();

    // How the preview tells a print that failed; without one it shows the error's description.
    using PrintFailure = std::function<void(const rt::RuntimeError&)>;
    void setPrintFailure(PrintFailure show) { m_printFailure = std::move(show); }
    const PrintFailure& printFailure() const { return m_printFailure; }

    // The preview window while it exists.
    ReportPreview* preview() const { return m_preview; }
    // The pages of the preview.
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    QSizeF paperSize() const;
    // Draws one page of the preview on a painter that works in twips from the paper's top left.
    void paintPreviewPage(QPainter& painter, int index) const;

private:
    void readRows();
    std::vector<Page> paginate(const QPageLayout& layout) const;
    void paintPage(QPainter& painter, const QPageLayout& layout, const std::vector<Page>& pages,
                   int index) const;

    QString m_caption;
    int m_width = 0;
    ui::TwipsRect m_previewPlace;
    std::deque<Section> m_sections;
    const db::Recordset* m_source = nullptr;
    std::optional<std::vector<RowTexts>> m_rows;
    QPageLayout m_previewLayout;
    std::vector<Page> m_pages;
    QPointer<ReportPreview> m_preview;
    PrintFailure m_printFailure;
};

} // namespace report
