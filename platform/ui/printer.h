#pragma once
// The printer as the program uses it: the system's default printer, a document drawn on it with
// a print position in twips, a font and text, ended by EndDoc; and the image of a window printed
// as it shows on the screen. Every job goes through one printer service, whose backend tests
// replace with PDF files (read back with pdftotext) or with "no printer installed".
#include <QFont>
#include <QPrinter>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

class QPainter;
class QPixmap;
namespace ui {

class Form;

class PrinterBackend {
public:
    virtual ~PrinterBackend() = default;
    // A printer set up for a new document on the default printer; nullptr when none is
    // installed.
    virtual std::unique_ptr<QPrinter> defaultPrinter() = 0;
};

// The backend in use; the system's printers unless a test installed another.
PrinterBackend& printers();
// Installs a backend (nullptr puts the system's back); gives back the one it replaces.
std::unique_ptr<PrinterBackend> setPrinterBackend(std::unique_ptr<PrinterBackend> backend);

// Every document goes to a PDF file of its own in a folder: print1.pdf, print2.pdf, ...
class PdfPrinterBackend : public PrinterBackend {
public:
    explicit PdfPrinterBackend(QString folder) : m_folder(std::move(folder)) {}
    std::unique_ptr<QPrinter> defaultPrinter() override;
    // The files of the documents begun so far, in order.
    const QStringList& documents() const { return m_documents; }

private:
    QString m_folder;
    QStringList m_documents;
};

// A machine without any printer.
class NoPrinterBackend : public PrinterBackend {
public:
    std::unique_ptr<QPrinter> defaultPrinter() override { return nullptr; }
};

// Installs a backend for the life of the object, then puts the previous one back.
template <class Backend> class ScopedPrinterBackend {
public:
    template <class... Args>
    explicit ScopedPrinterBackend(Args&&... args)
        : m_backend(new Backend(std::forward<Args>(args)...)),
          m_previous(setPrinterBackend(std::unique_ptr<PrinterBackend>(m_backend))) {}
    ~ScopedPrinterBackend() { setPrinterBackend(std::move(m_previous)); }
    ScopedPrinterBackend(const ScopedPrinterBackend&) = delete;
    ScopedPrinterBackend& operator=(const ScopedPrinterBackend&) = delete;
    Backend* operator->() const { return m_backend; }

private:
    Backend* m_backend;
    std::unique_ptr<PrinterBackend> m_previous;
};

// One document on the default printer. Creating it fails with the printer error (482) when no
// printer is installed; drawing fails the same way when the printer cannot be used. Positions
// are in twips from the top left of the printable area.
class Printer {
public:
    Printer();
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    void setCurrentX(int twips) { m_x = twips; }
    void setCurrentY(int twips) { m_y = twips; }
    int CurrentX() const { return m_x; }
    int CurrentY() const { return m_y; }
    void setFontName(const QString& name) { m_font.setFamily(name); }
    void setFontSize(double points) { m_font.setPointSizeF(points); }

    // Prints the text from the print position; each CR LF (or LF) starts a new line at the
    // same left position, and a line below the page's end goes to a new page at the top
    // position the document began with.
    void Print(const QString& text);
    // Draws a picture with its top left at the print position, at its size on the screen
    // (15 twips to a pixel).
    void PaintPicture(const QPixmap& picture);
    // Ends the document and sends it to the printer.
    void EndDoc();

private:
    QPainter& painter();
    double toDeviceX(int twips) const;
    double toDeviceY(int twips) const;

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    QFont m_font;
    int m_x = 0;
    int m_y = 0;
    int m_firstTop = -1;
};

// Prints the image of a window's client area, as it shows on the screen, on the default
// printer (the window's PrintForm). Fails as Printer does.
void PrintForm(Form& window);

} // namespace ui
