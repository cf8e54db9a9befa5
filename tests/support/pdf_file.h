#pragma once
// Reading back printed output: the text of a PDF as pdftotext gives it, its title, and a page as a
// picture.
#include <QImage>
#include <QString>
#include <QStringList>

namespace test {

// The text of each page of a PDF file, as pdftotext lays it out (columns kept apart by blanks).
QStringList pdfPages(const QString& file);

// The document title a PDF file carries (the print job's name), as pdfinfo gives it.
QString pdfTitle(const QString& file);

// One page (from 1) of a PDF file as a picture at the given resolution, saved beside the file as
// "<file>-<page>.png" for a person to look at.
QImage pdfPageImage(const QString& file, int page, int dotsPerInch = 72);

} // namespace test
