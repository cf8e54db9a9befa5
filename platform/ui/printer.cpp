/*
 * Decides where print jobs go. DefaultPrinter asks the one installed backend for a new printer,
 * and setPrinterBackend swaps that backend for the whole process. ScopedPdfPrinters does the swap
 * in its constructor and undoes it in its destructor.
 */
#include "platform/ui/printer.h"

#include <QDir>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace ui {

namespace {

class SystemPrinters : public PrinterBackend {
public:
    std::unique_ptr<QPrinter> defaultPrinter() override {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return nullptr;
        return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
};

std::unique_ptr<PrinterBackend>& installed() {
    static std::unique_ptr<PrinterBackend> backend;
    return backend;
}

} // namespace

PrinterBackend& printers() {
    // An empty slot stands for the system's printers, so a null previous backend can be put back
    // like any other.
    if (installed() == nullptr)
        installed() = std::make_unique<SystemPrinters>();
    return *installed();
}

std::unique_ptr<PrinterBackend> setPrinterBackend(std::unique_ptr<PrinterBackend> backend) {
    std::unique_ptr<PrinterBackend> previous = std::move(installed());
    installed() = std::move(backend);
    return previous;
}

std::unique_ptr<QPrinter> DefaultPrinter() {
    return printers().defaultPrinter();
}

std::unique_ptr<QPrinter> PdfPrinters::defaultPrinter() {
    if (!m_folder)
        return nullptr;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::A4));
    // The name is counted before the push, so the first job is job1.pdf. It is listed when the
    // printer is handed out, even if nothing is drawn.
    m_jobs.push_back(QDir(*m_folder).filePath(QStringLiteral("job%1.pdf").arg(m_jobs.size() + 1)));
    printer->setOutputFileName(m_jobs.back());
    return printer;
}

ScopedPdfPrinters::ScopedPdfPrinters(std::optional<QString> folder) {
    auto pdf = std::make_unique<PdfPrinters>(std::move(folder));
    // The plain pointer is taken before ownership moves to the slot; it is valid while that
    // backend stays installed.
    m_pdf = pdf.get();
    m_previous = setPrinterBackend(std::move(pdf));
}

ScopedPdfPrinters::~ScopedPdfPrinters() {
    setPrinterBackend(std::move(m_previous));
}

} // namespace ui
