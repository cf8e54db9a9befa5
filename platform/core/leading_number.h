#pragma once
#include <QString>

// The value of the number at the start of a text. Blanks, tabs and line feeds are skipped
// wherever they stand; "." is the only decimal point whatever the locale; an optional sign and a
// decimal exponent are read; reading stops at the first other character. A text without a
// leading number, or one beyond the range of a double, gives 0. It never fails.
double LeadingNumber(const QString& text);

// The same number, for a reader that must tell a number beyond the range of a double from 0:
// such a number fails with an overflow error.
double CheckedLeadingNumber(const QString& text);
