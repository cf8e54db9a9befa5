#pragma once
// The default printer, as the program prints to it: one printer object per print job, or none
// when no printer is installed. Tests install a PdfPrinters backend, whose jobs each go to a new
// PDF file, or one that has no printer at all.
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QPrinter;

namespace ui {

class PrinterBackend {
public:
    virtual ~PrinterBackend() = default;
    // A printer set up for one job on the default printer; nullptr when no printer is installed.
    virtual std::unique_ptr<QPrinter> defaultPrinter() = 0;
};

// The backend in use; the system's printers unless a test installed another.
PrinterBackend& printers();
// Installs a backend (nullptr puts the system's back); gives back the one it replaces.
std::unique_ptr<PrinterBackend> setPrinterBackend(std::unique_ptr<PrinterBackend> backend);

// A printer for one job on the default printer; nullptr when no printer is installed.
std::unique_ptr<QPrinter> DefaultPrinter();

// For tests: each job goes to a new A4 PDF file in the folder ("job1.pdf", "job2.pdf", ...);
// without a folder there is no printer.
class PdfPrinters : public PrinterBackend {
public:
    explicit PdfPrinters(std::optional<QString> folder) : m_folder(std::move(folder)) {}
    std::unique_ptr<QPrinter> defaultPrinter() override;
    // The files of the jobs handed out so far, oldest first.
    const std::vector<QString>& jobs() const { return m_jobs; }

private:
    std::optional<QString> m_folder;
    std::vector<QString> m_jobs;
};

// Installs a PdfPrinters backend for the life of the object, then puts the previous one back.
class ScopedPdfPrinters {
public:
    explicit ScopedPdfPrinters(std::optional<QString> folder);
    ~ScopedPdfPrinters();
    ScopedPdfPrinters(const ScopedPdfPrinters&) = delete;
    ScopedPdfPrinters& operator=(const ScopedPdfPrinters&) = delete;
    PdfPrinters* operator->() const { return m_pdf; }

private:
    PdfPrinters* m_pdf;
    std::unique_ptr<PrinterBackend> m_previous;
};

} // namespace ui
