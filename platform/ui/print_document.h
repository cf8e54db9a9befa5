#pragma once
// One document on the default printer as the program draws it: a print job with its title, a
// print position in twips from the top left of the printable area, a font, text and pictures,
// ended by EndDoc; and the image of a window printed as it shows on the screen, titled as the
// window. Both fail with the printer error (482) when no printer is installed or the printer
// cannot be used.
#include <QFont>
#include <QPrinter>
#include <QString>

#include <memory>

class QPainter;
class QPixmap;

namespace ui {

class Form;

class Printer {
public:
    // The title names the job in the printer's queue (and a PDF printer's file).
    explicit Printer(const QString& title);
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
    int m_firstTop = 0;
};

// Prints the image of a window's client area, as it shows on the screen, on the default
// printer as a job titled with the window's caption (the window's PrintForm).
void PrintForm(Form& window);

} // namespace ui
